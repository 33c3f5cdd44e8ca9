import QtQuick
import Tanvex.App.Widgets.BottomPanel

// The draggable bottom panel: a column of `header` (always opaque) and the children (the body,
// faded in as the panel opens) that shows only `peekHeight` dp above the bottom while closed.
// Place it at the bottom of its container; it moves itself up as `sheetState` opens. The body
// and a 48 dp filler below it (room for the spring's overshoot) take `backgroundColor` when it
// is given. A screen keeps the state to open and close the panel:
//   BottomSheetState { id: sheet }
//   BottomPanel { anchors.bottom: parent.bottom; width: parent.width; sheetState: sheet
//       peekHeight: 64; backgroundColor: AppColors.bg2
//       header: [ SupportHeader { } ]
//       SupportContent { } }
PanelScrollable {
    id: root

    property real peekHeight: 0
    // A colour, or null for no background.
    property var backgroundColor: null
    property alias header: headerColumn.data
    default property alias content: bodyColumn.data
    readonly property bool hasBackground: backgroundColor !== null && backgroundColor !== undefined
    // The system's bottom inset: none on the desktop.
    readonly property real bottomInset: 0
    readonly property real overshootFiller: 48
    // How far the panel can be pulled up.
    readonly property real limit: height - peekHeight - bottomInset - overshootFiller
    readonly property real translation: limit + overshootFiller - (sheetState ? sheetState.offset : 0)

    sheetState: ownState
    implicitHeight: panelColumn.implicitHeight
    transform: Translate { y: root.translation }

    onLimitChanged: if (sheetState) sheetState.setHeight(limit)
    onSheetStateChanged: if (sheetState) sheetState.setHeight(limit)
    Component.onCompleted: if (sheetState) sheetState.setHeight(limit)

    BottomSheetState { id: ownState }

    Column {
        id: panelColumn
        width: root.width

        Column {
            id: headerColumn
            objectName: "bottomPanelHeader"
            width: parent.width
        }
        Item {
            id: body
            objectName: "bottomPanelBody"
            width: parent.width
            height: bodyColumn.height + root.overshootFiller + root.bottomInset

            Rectangle {
                objectName: "bottomPanelBackground"
                anchors.fill: parent
                visible: root.hasBackground
                color: root.hasBackground ? root.backgroundColor : "transparent"
            }
            Column {
                id: bodyColumn
                objectName: "bottomPanelContent"
                width: parent.width
                opacity: root.sheetState ? root.sheetState.pullingPercent : 0
                onChildrenChanged: {
                    for (let i = 0; i < children.length; ++i) {
                        const child = children[i]
                        child.x = Qt.binding(() => Math.round((bodyColumn.width - child.width) / 2))
                    }
                }
            }
        }
    }
}
