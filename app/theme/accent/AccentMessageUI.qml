import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.App.Theme.Accent

// Draws the current accent message over everything; a change of item cross-fades in 300 ms.
// `item` is none or an object with targetTopLeft, targetSize, placement, outSideDismissable,
// targetImage or targetSource and the callbacks imageAction and onOutsideClick; hide() asks the
// owner to clear it.
Item {
    id: root
    property var item: null
    signal hide()

    QtObject {
        id: internal
        property var shown: null     // the item drawn now
        property var leaving: null   // the item fading out
        function same(a, b) {
            if (a === b) return true
            if (!a || !b) return false
            return a.targetTopLeft === b.targetTopLeft && a.targetSize === b.targetSize && a.placement === b.placement
                && a.outSideDismissable === b.outSideDismissable && a.targetSource === b.targetSource
                && a.targetImage === b.targetImage
                && a.type === b.type
        }
    }
    onItemChanged: {
        if (internal.same(item, internal.shown))
            return
        internal.leaving = internal.shown
        internal.shown = item
        fadeOut.snapTo(1); fadeOut.target = 0
        fadeIn.snapTo(0); fadeIn.target = 1
    }
    AnimatedNumber { id: fadeIn; target: 1; spec: Easings.tween(300, Easings.fastOutSlowIn) }
    AnimatedNumber { id: fadeOut; target: 0; spec: Easings.tween(300, Easings.fastOutSlowIn)
                     onValueChanged: if (value === 0) internal.leaving = null }

    Repeater {
        model: [internal.leaving, internal.shown]
        Item {
            anchors.fill: parent
            opacity: index === 0 ? fadeOut.value : fadeIn.value
            Loader {
                anchors.fill: parent
                active: modelData !== null && modelData !== undefined
                sourceComponent: AccentMessageContent {
                    targetTopLeft: modelData.targetTopLeft
                    targetSize: modelData.targetSize
                    placement: modelData.placement
                    outSideDismissable: modelData.outSideDismissable
                    targetImage: modelData.targetImage || null
                    targetSource: modelData.targetSource || ""
                    onImageAction: if (modelData.imageAction) modelData.imageAction()
                    onOutsideClick: if (modelData.onOutsideClick) modelData.onOutsideClick()
                    onHide: root.hide()
                }
            }
        }
    }
}
