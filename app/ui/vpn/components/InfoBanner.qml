import QtQuick
import Tanvex.App.Theme
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The remote text banner: its message and, in its accent colour, its button label; the whole
// banner and the label call `clicked`. With `useBorders` it fills the width inside a layered
// accent frame, without it takes the width the app gives illustrations.
//   InfoBanner { width: parent.width; banner: vm.state.banner; onClicked: vm.bannerClick() }
Item {
    id: root

    // A bannerUi of a text banner.
    property var banner: null
    readonly property color accent: banner ? banner.accent : AppColors.accent1
    readonly property bool framed: banner ? banner.useBorders : false
    // The layered frame's insets: 3, 2.5 and 0.5 dp.
    readonly property real frameInset: framed ? 6 : 0
    readonly property real illustrationWidth: SizeAdaptive.illustrationWidth(Density.screenSize)

    signal clicked()

    implicitWidth: framed || illustrationWidth < 0 ? (parent ? parent.width : 328) : illustrationWidth
    implicitHeight: panel.height + 2 * frameInset

    // borderForInfoBanner: 45 %, then 65 % accent, then a 1 dp accent line.
    AppBackground {
        objectName: "infoBannerOuterFrame"
        visible: root.framed
        anchors.fill: parent
        cornerRadius: 16
        fillColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.45)
    }
    AppBackground {
        objectName: "infoBannerInnerFrame"
        visible: root.framed
        anchors.fill: parent
        anchors.margins: 3
        cornerRadius: 14
        fillColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.65)
    }
    AppBackground {
        objectName: "infoBannerLine"
        visible: root.framed
        anchors.fill: parent
        anchors.margins: 5.5
        cornerRadius: 12
        fillColor: "transparent"
        borderColor: root.accent
        borderWidth: 1
    }
    AppClickable {
        objectName: "infoBanner"
        x: root.frameInset
        y: root.frameInset
        width: root.width - 2 * root.frameInset
        height: panel.height
        cornerRadius: 12
        onClicked: root.clicked()

        Item {
            id: panel
            width: parent.width
            height: Math.max(92, column.implicitHeight + 32)

            AppBackground {
                anchors.fill: parent
                cornerRadius: 12
                fillColor: AppColors.bg1
            }
            Column {
                id: column
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                PlainText {
                    objectName: "infoBannerText"
                    width: parent.width
                    text: root.banner ? AppTexts.text(root.banner.text, AppTexts.revision) : ""
                    wrapMode: Text.Wrap
                    color: AppColors.text1
                    font: AppTypography.mainFont(400, 14)
                }
                AppClickable {
                    objectName: "infoBannerButton"
                    width: label.implicitWidth
                    height: label.implicitHeight
                    onClicked: root.clicked()

                    PlainText {
                        id: label
                        objectName: "infoBannerButtonLabel"
                        text: root.banner ? AppTexts.text(root.banner.button, AppTexts.revision) : ""
                        color: root.accent
                        font: AppTypography.mainFont(700, 14)
                    }
                }
            }
        }
    }
}
