import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The promotion button: 96 dp wide, at least 86 dp high, its image over its label on a
// translucent rounded panel. It grows in and fades in while `shown`, and shrinks away when not.
Item {
    id: root

    property bool shown: false
    // A TextData, and an ImageData or null.
    property var label: null
    property var image: null

    signal clicked()

    SpringNumber {
        id: presence
        spec: Easings.spring(1, 400)
        target: root.shown ? 1 : 0
    }

    width: 96
    height: panel.height * presence.value
    visible: presence.value > 0.001
    clip: true
    opacity: presence.value

    Item {
        id: panel
        width: 96
        height: Math.max(86, content.implicitHeight + 16)

        AppBackground {
            anchors.fill: parent
            cornerRadius: 12
            fillColor: AppColors.bg2
            borderColor: AppColors.bg3
            borderWidth: 1
            fillAlpha: 0.85
            borderAlpha: 0.85
        }
        AppClickable {
            objectName: "promotionClick"
            anchors.fill: parent
            cornerRadius: 12
            clickEnabled: root.shown
            onClicked: root.clicked()

            Column {
                id: content
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter

                DataImage {
                    objectName: "promotionImage"
                    visible: root.image !== null && root.image !== undefined
                    width: 28
                    height: 28
                    anchors.horizontalCenter: parent.horizontalCenter
                    imageData: root.image
                }
                PlainText {
                    objectName: "promotionLabel"
                    width: parent.width
                    topPadding: 4
                    text: root.label ? AppTexts.text(root.label, AppTexts.revision) : ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: AppColors.text1
                    font: AppTypography.mainFont(500, 12)
                    lineHeight: 1.2
                }
            }
        }
    }
}
