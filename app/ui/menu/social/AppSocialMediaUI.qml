import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Menu.Social

// The social-media pop-up of one channel: the close control, the QR code in a white rounded
// square (empty while it is being made), the channel's handle with the copy icon (a tap copies
// the handle as shown) and the button that opens the channel. The three decisions go to their
// callbacks (functions, or null).
PopUpBg {
    id: root

    property int type: AppSocialMediaVM.Telegram
    // The QR picture, or null.
    property var qrCode: null
    property var dismissAction: null
    property var openAction: null
    property var copyAction: null

    readonly property bool telegram: type === AppSocialMediaVM.Telegram

    height: column.implicitHeight

    function run(action, argument) {
        if (action !== null && action !== undefined)
            action(argument)
    }

    Column {
        id: column
        width: root.width

        Item {
            width: parent.width
            height: 12 + close.height
            CloseButton {
                id: close
                objectName: "socialClose"
                y: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                onClicked: root.run(root.dismissAction)
            }
        }
        Item {
            width: parent.width
            height: square.height + 16
            Item {
                id: square
                objectName: "socialQrSquare"
                x: 48
                y: 8
                width: Math.max(0, parent.width - 96)
                height: width

                AppShadow {
                    cornerRadius: 24
                    color: AppColors.bg3
                }
                AppBackground {
                    anchors.fill: parent
                    cornerRadius: 24
                    fillColor: AppColors.white
                }
                DataImage {
                    objectName: "socialQrImage"
                    anchors.fill: parent
                    visible: root.qrCode !== null && root.qrCode !== undefined
                    imageData: root.qrCode
                    contentScale: DataImage.Crop
                    cornerRadius: 24
                }
            }
        }
        Item { width: 1; height: 20 }
        AppClickable {
            id: handleRow
            objectName: "socialHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(handleContent.implicitWidth + 16, Math.max(0, column.width - 48))
            height: handleContent.implicitHeight + 8
            cornerRadius: 12
            clip: true
            onClicked: root.run(root.copyAction, handleText.text)

            Row {
                id: handleContent
                x: 8
                y: 4
                spacing: 8
                PlainText {
                    id: handleText
                    objectName: "socialHandleText"
                    anchors.verticalCenter: parent.verticalCenter
                    // The room the row may take: the column less 24 dp each side, the row's own
                    // padding, the gap and the icon.
                    width: Math.min(implicitWidth, Math.max(0, column.width - 48 - 16 - 8 - 26))
                    elide: Text.ElideRight
                    text: AppTexts.resource(root.telegram ? "app_telegram" : "app_twitter", [], AppTexts.revision)
                    color: AppColors.text1
                    font: AppTypography.mainFont(600, 20)
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 22
                    DataImage {
                        objectName: "socialCopyIcon"
                        width: 22
                        height: 22
                        imageData: Images.vectorIcon("Copy")
                        tint: AppColors.text1
                    }
                }
            }
        }
        PrimaryButton {
            objectName: "socialOpen"
            width: parent.width
            modifier: AppButtonsDefaults.modifier({ leftPadding: 24, rightPadding: 24, topPadding: 16, bottomPadding: 24,
                                                    fixedHeight: 48 })
            text: AppTexts.resource(root.telegram ? "app_telegram_open" : "app_twitter_open", [], AppTexts.revision)
            onClicked: root.run(root.openAction)
        }
    }
}
