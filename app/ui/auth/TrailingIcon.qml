import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The icon at the end of a text area: a 32 dp circle whose picture (6 dp inside) cross-fades
// over 400 ms to the record's image, clickable when the record has an action. Without an icon
// an empty 36 dp square keeps the place. A TV layout may give it the focus: then a white ring
// shows around it and the select key, Return or Enter presses it.
Item {
    id: root

    // A TrailingIcon record ({ image, clickable, click() }), or null.
    property var trailingIcon: null
    readonly property bool present: trailingIcon !== null && trailingIcon !== undefined

    objectName: "authTrailingIcon"
    width: present ? 32 : 36
    height: width

    Keys.onPressed: (event) => {
        const press = event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (press && !event.isAutoRepeat && root.present && root.trailingIcon.clickable) {
            event.accepted = true
            root.trailingIcon.click()
        }
    }

    AppClickable {
        objectName: "authTrailingIconButton"
        visible: root.present
        anchors.fill: parent
        cornerRadius: 16
        clickEnabled: root.present && root.trailingIcon.clickable
        showFeedback: clickEnabled
        onClicked: root.trailingIcon.click()

        Crossfade {
            anchors.fill: parent
            targetState: root.present ? root.trailingIcon.image : null
            sameState: (a, b) => Images.same(a, b)
            spec: Easings.tween(400, Easings.cubicBezier(0.2833, 0.99, 0.31833, 0.99))
            delegate: Component {
                DataImage {
                    required property var contentState
                    objectName: "authTrailingIconImage"
                    x: 6
                    y: 6
                    width: 20
                    height: 20
                    imageData: contentState
                }
            }
        }
    }
    Rectangle {
        objectName: "authTrailingIconFocus"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: width / 2
        color: "transparent"
        border.color: AppColors.white
        border.width: 2
    }
}
