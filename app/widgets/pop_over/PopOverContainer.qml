import QtQuick
import Tanvex.App.Widgets.PopOver
import Tanvex.Presentation.Animation

// The screen content (the children) with a pop-over panel drawn above it, attached to the
// content's element marked `PopOverScope.popoverAnchor: true` at `anchoringAngle`. While
// `popoverVisible` the panel shows `popoverContent`: it fades in while it grows down from its
// top edge, and fades out while it shrinks back to it (springs, no fixed durations). It never
// dismisses itself. Make it the outermost element of the screen: the anchor's window position is
// used as the container's.
//   PopOverContainer {
//       anchors.fill: parent
//       popoverVisible: vm.state.languagesShown
//       anchoringAngle: AnchoringAngle.BottomRight
//       popoverContent: Component { LanguageList { } }
//       ToolbarUI { trailingSlot.PopOverScope.popoverAnchor: true }
//   }
PopOverHost {
    id: root

    property bool popoverVisible: false
    property int anchoringAngle: AnchoringAngle.BottomLeft
    property Component popoverContent: null
    default property alias content: contentHolder.data
    readonly property Item panel: panelItem
    // The made popoverContent while the panel is shown, else null.
    readonly property QtObject popoverItem: panelLoader.item
    readonly property bool panelShown: panelLoader.active

    Item {
        id: contentHolder
        objectName: "popOverContent"
        anchors.fill: parent
    }

    SpringNumber {
        id: alpha
        spec: Easings.spring(1, 400)
        target: root.popoverVisible ? 1 : 0
    }
    SpringNumber {
        id: grown
        spec: Easings.spring(1, 400, 1)
        target: root.popoverVisible ? panelLoader.implicitHeight : 0
    }

    Item {
        id: panelItem
        objectName: "popOverPanel"
        readonly property point place: root.placement(root.anchoringAngle, root.anchorBounds,
                                                      Qt.size(width, height))
        x: place.x
        y: place.y
        z: 1
        width: panelLoader.implicitWidth
        height: Math.max(0, grown.value)
        opacity: alpha.value
        clip: true
        visible: panelLoader.active

        Loader {
            id: panelLoader
            // Made while shown and while it leaves.
            active: root.popoverVisible || alpha.running || grown.running
            sourceComponent: root.popoverContent
        }
    }
}
