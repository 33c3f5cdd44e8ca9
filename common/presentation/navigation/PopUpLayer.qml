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
//       content: Component { PopUpFor { required property var child } }
//       onDismiss: root.vm.closePopUp()
//   }
Item {
    id: popUpLayer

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
            // A pane that never began to fade in has nothing to fade out: it goes now.
            for (const unseen of layers.filter(l => l.opacity <= 0)) {
                unseen.destroy()
            }
            layers = layers.filter(l => l.opacity > 0)
            if (popUpLayer.child !== null && popUpLayer.child !== undefined) {
                const item = pane.createObject(popUpLayer, { child: popUpLayer.child })
                layers = layers.concat([item])
                item.entering = true
                popUpLayer.forceActiveFocus()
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
            readonly property bool dismissable: popUpLayer.outsideDismissable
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
                        popUpLayer.dismiss()
                    }
                }
            }

            Item {
                id: contentHolder
                objectName: "popUpContent"
                anchors.centerIn: parent
                property Item popUpItem: null
                width: popUpItem ? popUpItem.width : 0
                height: popUpItem ? popUpItem.height : 0

                // Clicks inside the pop-up never reach the scrim.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                }

                Component.onCompleted: {
                    if (popUpLayer.content !== null) {
                        popUpItem = popUpLayer.content.createObject(contentHolder, { child: paneItem.child })
                    }
                }
            }
        }
    }
}
