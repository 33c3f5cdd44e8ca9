import QtQuick
import Tanvex.Presentation.Animation

// Where the shared elements of a content switch are drawn: an element of the same `key` in the
// next content takes over from the one shown so far, which disappears at once, and moves and
// resizes from the old element's place to its own on a spring while the rest cross-fades.
// Lay it over the switch (same place and size).
//   SharedTransitionScope { id: shared; anchors.fill: switcher }
//   ... in a content: SharedElement { key: "site_image"; sharedScope: shared; width: 32; height: 32 ... }
Item {
    id: scope

    // Bumped whenever an element takes over or leaves.
    property int revision: 0
    readonly property var spring: Easings.spring(1, 400, 0.5)

    QtObject {
        id: internal
        property var elements: ({})
    }

    // `element` is now the one shown for `key`; the place of the one before it (overlay
    // coordinates), or null.
    function enter(key, element) {
        const previous = internal.elements[key]
        internal.elements[key] = element
        revision++
        if (!previous)
            return null
        const body = previous.body
        return Qt.rect(body.x, body.y, body.width, body.height)
    }
    function leave(key, element) {
        if (internal.elements[key] === element) {
            delete internal.elements[key]
            revision++
        }
    }
    function isShown(key, element) {
        return internal.elements[key] === element
    }
}
