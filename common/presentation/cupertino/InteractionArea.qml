import QtQuick
import Tanvex.Presentation.Cupertino

// A pointer area that reports its presses (and their release or cancellation) and hovers to
// `interactionSource`, for indications and widgets that follow them.
MouseArea {
    id: area

    property InteractionSource interactionSource: null
    property int pressId: 0
    property int hoverId: 0

    hoverEnabled: true

    // Ends the running press as cancelled (a gesture took it over): no click follows.
    function cancelPress() {
        if (pressId !== 0) {
            interactionSource.cancel(pressId)
            pressId = 0
        }
    }

    onPressed: {
        if (interactionSource)
            pressId = interactionSource.press()
    }
    onReleased: {
        if (pressId !== 0) {
            interactionSource.release(pressId)
            pressId = 0
        }
    }
    onCanceled: cancelPress()
    onContainsMouseChanged: {
        if (!interactionSource)
            return
        if (containsMouse && hoverId === 0) {
            hoverId = interactionSource.hoverEnter()
        } else if (!containsMouse && hoverId !== 0) {
            interactionSource.hoverExit(hoverId)
            hoverId = 0
        }
    }
    onEnabledChanged: {
        if (!enabled) {
            cancelPress()
            if (hoverId !== 0) {
                interactionSource.hoverExit(hoverId)
                hoverId = 0
            }
        }
    }
}
