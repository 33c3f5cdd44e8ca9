pragma Singleton
import QtQuick
import Tanvex.Presentation.Uikit

// Screen transitions for the stack host's `animator` hook, function(item, factor, front): the
// factor is 0 at rest and +-1 at the hidden end (a pushed screen runs from 1 to 0, the one it
// covers from 0 to -1; a pop the reverse).
//   PlatformStackHost { animator: StackAnimators.defaultStackAnimator() }
//   PlatformStackHost { animator: StackAnimators.slide(Qt.Vertical, 1) }
// For the back gesture: slideEnter / slideExit place the revealed and the removed screen
// for a gesture progress from 0 to 1.
QtObject {
    // Shifts `item` sideways by `factor` of its width (mirrored in right-to-left layouts).
    function offsetXFactor(item, factor) {
        const shift = Transitions.offsetForFactor(item.width, factor)
        item.x = item.LayoutMirroring.enabled ? -shift : shift
    }
    // Shifts `item` vertically by `factor` of its height.
    function offsetYFactor(item, factor) {
        item.y = Transitions.offsetForFactor(item.height, factor)
    }
    // The black veil over `item`: alpha (1 - factor) x 0.5, kept in its `scrim`.
    function fade(item, factor) {
        item.scrim = Transitions.fadeVeilAlpha(factor)
    }
    function slideEnter(item, progress) {
        fade(item, progress)
        offsetXFactor(item, (progress - 1) * 0.5)
    }
    function slideExit(item, progress) {
        offsetXFactor(item, progress)
    }
    // The back gesture's motion for every change: the screen on top follows by its full width,
    // the one below comes from half a width to the left under a thinning veil.
    function predictiveBackAnimator() {
        return function (item, factor, front) {
            if (front)
                slideExit(item, factor)
            else
                slideEnter(item, 1 + factor)
        }
    }
    // Moves every screen by factor x maxFactor of its size along `orientation`.
    function slide(orientation, maxFactor) {
        return function (item, factor, front) {
            if (orientation === Qt.Vertical)
                offsetYFactor(item, factor * maxFactor)
            else
                offsetXFactor(item, factor * maxFactor)
        }
    }
    // A slide of three tenths of the width with a fade to transparent; a new one at each call.
    function defaultStackAnimator() {
        const move = slide(Qt.Horizontal, 0.3)
        return function (item, factor, front) {
            move(item, factor, front)
            item.scrim = 0
            item.opacity = 1 - Math.min(1, Math.abs(factor))
        }
    }
}
