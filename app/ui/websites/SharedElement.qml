import QtQuick
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Websites

// An element of a content that moves to the next content of its switch (SharedTransitionScope)
// instead of fading with it. This item is its place in the layout; its children are drawn in the
// scope's overlay at that place, or, while it takes over from the element of the same key in the
// content before, on the way there. Without a scope the children are drawn here.
//   SharedElement { key: "site_image"; sharedScope: shared; width: 32; height: 32
//       SiteIcon { anchors.fill: parent; icon: item.icon } }
Item {
    id: root

    required property string key
    property var sharedScope: null
    default property alias content: body.data
    readonly property Item body: body
    readonly property bool moving: internal.moving
    // Where the element stands, in the overlay's coordinates.
    readonly property rect place: {
        // The positions this depends on, up to the content.
        root.x; root.y; root.width; root.height
        if (root.parent) { root.parent.x; root.parent.y; root.parent.width }
        if (!root.sharedScope)
            return Qt.rect(0, 0, root.width, root.height)
        root.sharedScope.width
        const p = root.mapToItem(root.sharedScope, 0, 0)
        return Qt.rect(p.x, p.y, root.width, root.height)
    }

    QtObject {
        id: internal
        property bool moving: false
        property bool started: false

        function moveTo(r) {
            const spec = root.sharedScope.spring
            left.animateTo(r.x, spec)
            top.animateTo(r.y, spec)
            wide.animateTo(r.width, spec)
            high.animateTo(r.height, spec)
        }
        function checkRest() {
            if (moving && !left.running && !top.running && !wide.running && !high.running)
                moving = false
        }
    }

    AnimatedLevel {
        id: left
        onRunningChanged: internal.checkRest()
    }
    AnimatedLevel {
        id: top
        onRunningChanged: internal.checkRest()
    }
    AnimatedLevel {
        id: wide
        onRunningChanged: internal.checkRest()
    }
    AnimatedLevel {
        id: high
        onRunningChanged: internal.checkRest()
    }

    onPlaceChanged: {
        if (internal.moving)
            internal.moveTo(place)
    }
    Component.onCompleted: {
        internal.started = true
        if (!root.sharedScope)
            return
        const from = root.sharedScope.enter(root.key, root)
        if (from === null)
            return
        left.snapTo(from.x)
        top.snapTo(from.y)
        wide.snapTo(from.width)
        high.snapTo(from.height)
        internal.moving = true
        internal.moveTo(place)
    }
    Component.onDestruction: {
        if (root.sharedScope)
            root.sharedScope.leave(root.key, root)
    }

    Item {
        id: body
        objectName: "sharedElement_" + root.key
        parent: root.sharedScope ? root.sharedScope : root
        x: internal.moving ? left.value : root.place.x
        y: internal.moving ? top.value : root.place.y
        width: internal.moving ? wide.value : root.place.width
        height: internal.moving ? high.value : root.place.height
        clip: internal.moving
        visible: {
            if (!root.sharedScope)
                return true
            root.sharedScope.revision
            return root.sharedScope.isShown(root.key, root)
        }
    }
}
