import QtQuick
import Tanvex.Ui.Account.Account
import Tanvex.Ui.Account.Account.Components

// One row of the account screen on the grouped row: an accountInfoItemNew's title, value and
// trailing content; a clickable row (trailing "clickable") is one button in its tint that sends
// its action, the others react only through their icon buttons.
InfoItemUI {
    id: root

    required property var item

    signal accountAction(int action)

    objectName: "accountRow"
    title: item.title
    value: item.value
    tint: item.tint
    inSection: true
    trailingContent: item.trailing !== "none" ? trailing : null
    clickAction: item.trailing === "clickable" ? () => root.accountAction(root.item.clickAction) : null

    Component {
        id: trailing
        TrailingContent {
            content: root.item
            onAccountAction: action => root.accountAction(action)
        }
    }
}
