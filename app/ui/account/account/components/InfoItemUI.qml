import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components

// The standard row of a group on AppItemOptionBackground: the title (14 dp, semi-bold) and, when
// given, a second line (12 dp, the tint at 65 %) centred vertically, 4 dp in from a 12 dp side
// padding, and `trailingContent` at the end, 8 dp after the texts. With `clickAction` (a function)
// the whole row is clickable, with press feedback in `tint`; without one it takes no input of its
// own (its trailing content may).
//   InfoItemUI { width: list.width; isFirst: true; isLast: false; title: row.title; value: row.value
//       trailingContent: Component { CopyButton { } }; clickAction: () => vm.copy() }
AppItemOptionBackground {
    id: root

    required property var title
    property color tint: AppColors.white
    property var value: null
    property Component trailingContent: null
    property var clickAction: null

    readonly property bool hasValue: value !== null && value !== undefined

    AppClickable {
        objectName: "infoItemClickable"
        anchors.fill: parent
        enabled: root.clickAction !== null && root.clickAction !== undefined
        showFeedback: enabled
        color: root.tint
        cornerRadii: root.cornerRadii
        onClicked: root.clickAction()
    }
    Item {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12

        Column {
            id: texts
            x: 4
            width: parent.width - 4 - (trailing.item ? trailing.width + 8 : 0)
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "infoItemTitle"
                width: parent.width
                text: AppTexts.text(root.title, AppTexts.revision)
                color: root.tint
                font: AppTypography.mainFont(600, 14)
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "infoItemValue"
                visible: root.hasValue
                width: parent.width
                text: root.hasValue ? AppTexts.text(root.value, AppTexts.revision) : ""
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.65)
                font: AppTypography.mainFont(400, 12)
                wrapMode: Text.Wrap
            }
        }
        Loader {
            id: trailing
            objectName: "infoItemTrailing"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.trailingContent
        }
    }
}
