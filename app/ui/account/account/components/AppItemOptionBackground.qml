import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components

// The place of one row in a group of rows that looks like one block: on a narrow window a
// full-width list with divider lines (one above the first row, one below every row), on a wide
// window a bg2 card at most 500 dp wide, centred, with 20 dp corners at the ends of the group and
// lines only between its rows. The row is 56 dp high (at least 56 with `flexibleHeight`, growing
// with its content). With `inSection` false a wide group keeps 8 dp free above its first row and
// below its last, outside the card. The children are the row's content, laid over the 56 dp
// area (`rowArea`); `rowColor` is the row's own background under them. `bottomLine` adds a line
// inside the bottom edge of every row, the last one too (inside the card on a wide window).
//   AppItemOptionBackground { width: list.width; isFirst: index === 0; isLast: index === count - 1
//       Text { anchors.centerIn: parent; text: "..." } }
Item {
    id: root

    required property bool isLast
    required property bool isFirst
    property bool inSection: true
    property bool flexibleHeight: false
    property color surfaceColor: AppColors.bg2
    property color rowColor: "transparent"
    property bool bottomLine: false
    default property alias content: holder.data

    readonly property size windowSize: Qt.size(Window.width, Window.height)
    readonly property bool wide: SizeAdaptive.isWide(windowSize)
    readonly property real topMargin: wide && !inSection && isFirst ? 8 : 0
    readonly property real bottomMargin: wide && !inSection && isLast ? 8 : 0
    readonly property real contentHeight: {
        let h = 0
        for (let i = 0; i < holder.children.length; ++i)
            h = Math.max(h, holder.children[i].implicitHeight)
        return h
    }
    readonly property real rowHeight: flexibleHeight ? Math.max(56, contentHeight) : 56
    readonly property Item rowArea: card
    // The card's corners on a wide window, [top left, top right, bottom right, bottom left]: what
    // a press or hover tint over the row keeps to.
    readonly property var cornerRadii: {
        const top = wide && isFirst ? 20 : 0
        const bottom = wide && isLast ? 20 : 0
        return [top, top, bottom, bottom]
    }

    implicitWidth: parent ? parent.width : 0
    implicitHeight: topMargin + rowHeight + bottomMargin

    Item {
        id: card
        objectName: "optionRow"
        readonly property real fixedWidth: SizeAdaptive.contentWidthWith(root.windowSize, 0, 500)
        width: fixedWidth < 0 ? root.width : Math.min(fixedWidth, root.width)
        height: root.rowHeight
        x: Math.round((root.width - width) / 2)
        y: root.topMargin

        OptionRowPainter {
            objectName: "optionRowBackground"
            y: -lineWidth
            width: parent.width
            height: parent.height + lineWidth
            lineWidth: 1
            isFirst: root.isFirst
            isLast: root.isLast
            wide: root.wide
            surfaceColor: root.surfaceColor
            dividerColor: AppColors.divider
            rowColor: root.rowColor
            bottomLine: root.bottomLine
        }
        Item {
            id: holder
            anchors.fill: parent
        }
    }
}
