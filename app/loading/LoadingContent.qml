import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// What the loading overlay shows in the middle: the idle status picture enlarged and lowered in
// an 80 dp bg1 circle with a 2 dp bg3 ring, the message (at most 200 dp wide, or a 12 dp gap
// without one) and the 44 dp indicator 24 dp below.
//   LoadingContent { anchors.fill: parent; message: Loading.message(info) }
Item {
    id: root

    // A TextData, or null for none.
    property var message: null
    readonly property bool hasMessage: message !== null && message !== undefined

    Column {
        id: group
        objectName: "loadingGroup"
        anchors.centerIn: parent
        width: Math.max(picture.width, text.width, indicator.width)

        Item {
            id: picture
            objectName: "loadingPicture"
            width: 80
            height: 80
            anchors.horizontalCenter: parent.horizontalCenter

            AppBackground {
                anchors.fill: parent
                circle: true
                fillColor: AppColors.bg1
            }
            DataImage {
                objectName: "loadingPictureImage"
                anchors.fill: parent
                imageData: Images.resource("ic_status_idle", "common_xpl")
                clipToCircle: true
                layerScale: 1.3
                layerTranslation: Qt.point(0, 0.37 * height)
            }
            AppBackground {
                objectName: "loadingRing"
                anchors.fill: parent
                circle: true
                borderColor: AppColors.bg3
                borderWidth: 2
            }
        }
        Item {
            id: text
            width: root.hasMessage ? label.width : 1 // a positioner skips an empty item
            height: root.hasMessage ? 20 + label.height : 12
            anchors.horizontalCenter: parent.horizontalCenter

            PlainText {
                id: label
                objectName: "loadingMessage"
                visible: root.hasMessage
                y: 20
                width: Math.min(implicitWidth, 200)
                text: root.hasMessage ? AppTexts.text(root.message, AppTexts.revision) : ""
                color: AppColors.text1
                font: AppTypography.mainFont(900, 13)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: indicator
            width: 44
            height: 24 + 44
            anchors.horizontalCenter: parent.horizontalCenter

            LoadingIndicator {
                objectName: "loadingIndicator"
                y: 24
                width: 44
                height: 44
            }
        }
    }
}
