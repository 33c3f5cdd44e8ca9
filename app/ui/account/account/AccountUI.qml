import QtQuick
import Tanvex.Ui.Account.Account

// The sections of an accountState, each 8 dp below what is above it. Every row's action leaves
// as `accountAction` (an AccountAction value).
Column {
    id: root

    property var accountState: null

    signal accountAction(int action)

    width: parent ? parent.width : 0

    Repeater {
        model: root.accountState ? root.accountState.sections : []
        delegate: Column {
            id: section
            required property var modelData
            width: root.width

            Item {
                width: parent.width
                height: 8
            }
            AccountScreenSectionUI {
                width: parent.width
                header: section.modelData.header
                items: section.modelData.items
                onAccountAction: action => root.accountAction(action)
            }
        }
    }
}
