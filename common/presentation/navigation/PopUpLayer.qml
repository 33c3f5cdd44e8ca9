import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme

// The pop-up over the screen stack: centred on a full-window scrim of black2 at 0.8 that takes
// every click. A click on the scrim asks for `dismiss()` only when `outsideDismissable`; clicks
// inside the pop-up reach it. A change of `child` cross-fades for 300 ms, each pop-up on its own
// scrim. Showing a pop-up takes the focus away from the stack below.
//   PopUpLayer {
//       anchors.fill: parent
//       child: root.vm.popUp                       // null: none
//       outsideDismissable: root.vm.popUpOutsideDismissable
//       content: Component { PopUpFor { property var child } }   // `child` is set on load
//       onDismiss: root.vm.closePopUp()
//   }
Item {
    id: layer

    property var child: null
    property bool outsideDismissable: true
    property Component content: null

    signal dismiss()

    QtObject {
        id: internal
        property var layers: []

        function update() {
            for (const old of layers) {
                old.leaving = true
            }
            layers = layers.filter(l => !l.leaving || l.opacity > 0)
            if (layer.child !== null && layer.child !== undefined) {
                const item = pane.createObject(layer, { child: layer.child })
                layers = layers.concat([item])
                item.entering = true
                layer.forceActiveFocus()
            }
        }
    }

    onChildChanged: internal.update()
    Component.onCompleted: internal.update()

    Component {
        id: pane

        Item {
            id: paneItem

            property var child
            property bool entering: false
            property bool leaving: false
            readonly property bool dismissable: layer.outsideDismissable
            objectName: "popUpPane"
            anchors.fill: parent
            opacity: fade.value
            z: leaving ? 0 : 1

            AnimatedNumber {
                id: fade
                target: paneItem.entering && !paneItem.leaving ? 1 : 0
                spec: Easings.tween(300, Easings.fastOutSlowIn)
                onValueChanged: {
                    if (paneItem.leaving && value <= 0) {
                        internal.layers = internal.layers.filter(l => l !== paneItem)
                        paneItem.destroy()
                    }
                }
            }

            Rectangle {
                objectName: "popUpScrim"
                anchors.fill: parent
                color: AppColors.black2
                opacity: 0.8
            }

            MouseArea {
                objectName: "popUpScrimArea"
                anchors.fill: parent
                enabled: !paneItem.leaving
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel => wheel.accepted = true
                onClicked: {
                    if (paneItem.dismissable) {
                        layer.dismiss()
                    }
                }
            }

            Loader {
                id: contentLoader
                anchors.centerIn: parent

                // Clicks inside the pop-up never reach the scrim.
                MouseArea {
                    anchors.fill: parent
                    z: -1
                    acceptedButtons: Qt.AllButtons
                }

                sourceComponent: layer.content
                onLoaded: {
                    if (item.hasOwnProperty("child")) {
                        item.child = paneItem.child
                    }
                }
            }
        }
    }
}
