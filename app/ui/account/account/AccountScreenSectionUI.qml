import QtQuick
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account
import Tanvex.Ui.Servers.Components

// One section of the account screen: the section caption, then its rows as one group, as wide
// as the window on a narrow one and at most 500 dp (centred) on a wide one, where the group lies
// on a bg2 card with 16 dp corners.
Column {
    id: root

    // A TextData.
    property var header: null
    // accountInfoItemNew values.
    property var items: []

    signal accountAction(int action)

    readonly property size windowSize: Qt.size(Window.width, Window.height)
    readonly property bool wide: SizeAdaptive.isWide(windowSize)

    width: parent ? parent.width : 0

    SectionHeader {
        objectName: "accountSectionHeader"
        width: root.width
        text: root.header !== null ? AppTexts.text(root.header, AppTexts.revision) : ""
    }
    Item {
        id: group
        objectName: "accountSectionGroup"
        readonly property real fixedWidth: SizeAdaptive.contentWidthWith(root.windowSize, 0, 500)
        x: Math.round((root.width - width) / 2)
        width: fixedWidth < 0 ? root.width : Math.min(fixedWidth, root.width)
        height: rows.height

        Rectangle {
            objectName: "accountSectionCard"
            anchors.fill: parent
            visible: root.wide
            radius: 16
            color: AppColors.bg2
        }
        Column {
            id: rows
            width: parent.width

            Repeater {
                model: root.items
                delegate: AccountInfoItemUI {
                    required property var modelData
                    required property int index
                    width: rows.width
                    item: modelData
                    isFirst: index === 0
                    isLast: index + 1 === root.items.length
                    onAccountAction: action => root.accountAction(action)
                }
            }
        }
    }
}
