import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account

// The end of an account row (an accountInfoItemNew as `content`): its icon buttons side by side,
// 36 dp round with a 20 dp icon in text1, each sending its action; or, for a clickable row, its
// icon (20 dp in the row's tint, in a 36 dp box) or a 26 dp chevron, which take no click of
// their own.
Item {
    id: root

    property var content: null

    signal accountAction(int action)

    readonly property bool clickable: content !== null && content.trailing === "clickable"
    readonly property bool hasIcon: clickable && content.icon !== null && content.icon !== undefined

    implicitWidth: clickable ? (hasIcon ? 36 : 26) : buttons.implicitWidth
    implicitHeight: clickable ? (hasIcon ? 36 : 26) : 36
    width: implicitWidth
    height: implicitHeight

    Row {
        id: buttons
        objectName: "trailingButtons"
        visible: !root.clickable

        Repeater {
            model: root.content !== null && !root.clickable ? root.content.actions : []
            delegate: AppClickable {
                id: button
                required property var modelData
                objectName: "trailingButton"
                width: 36
                height: 36
                cornerRadius: 18
                color: AppColors.white
                onClicked: root.accountAction(modelData.action)

                DataImage {
                    x: 8
                    y: 8
                    width: 20
                    height: 20
                    imageData: button.modelData.icon
                    tint: AppColors.text1
                }
            }
        }
    }
    DataImage {
        objectName: "trailingIcon"
        visible: root.hasIcon
        x: 8
        y: 8
        width: 20
        height: 20
        imageData: root.hasIcon ? root.content.icon : null
        tint: root.hasIcon ? root.content.tint : null
    }
    DataImage {
        objectName: "trailingChevron"
        visible: root.clickable && !root.hasIcon
        anchors.fill: parent
        imageData: Images.vectorIcon("Right")
    }
}
