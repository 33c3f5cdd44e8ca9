import QtQuick
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Modal
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The modal bottom sheet over the area it fills: a bg1 scrim at 0.8 x (1 - fraction), a panel
// with 16-rounded top corners at the bottom moved down by the state's `translation`, a drag
// handle and the content below it. Dragging the panel moves it; the release settles it (a fast
// downward fling or more than 60 % down closes, otherwise it returns); a tap above the panel
// closes it; the page under it takes no input meanwhile. The host decides when it opens:
//   ModalSheetState { id: sheetState; onHidden: vm.closeModal() }
//   ModalSheet { anchors.fill: parent; sheetState: sheetState; content: Component { SheetBody {} } }
//   ... sheetState.requestShow() when a modal is shown, requestHide() when it goes away.
// Nothing is created while the state is not visible.
Item {
    id: root

    required property ModalSheetState sheetState
    property Component content: null
    property size windowSize: Density.screenSize
    readonly property bool wide: SizeAdaptive.isWide(windowSize)
    readonly property real heightFactor: wide ? 0.75 : 0.93

    Loader {
        id: overlay
        objectName: "modalOverlay"
        anchors.fill: parent
        active: root.sheetState.visible
        sourceComponent: overlayComponent
    }

    Component {
        id: overlayComponent

        Item {
            clip: true

            Rectangle {
                objectName: "modalScrim"
                anchors.fill: parent
                color: AppColors.bg1
                opacity: 0.8 * Math.min(1, Math.max(0, 1 - root.sheetState.fraction))
            }

            // The page under the sheet takes no input while it is shown: taps beside a narrower
            // panel do nothing.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }

            MouseArea {
                objectName: "modalCloseArea"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: panel.top
                onClicked: root.sheetState.requestHide()
            }

            Item {
                id: panel
                objectName: "modalPanel"

                readonly property real fixedWidth: SizeAdaptive.illustrationWidthWith(root.windowSize, 0, 0.6, 500)
                readonly property real handleHeight: 20
                readonly property real maxHeight: root.windowSize.height * root.heightFactor

                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: fixedWidth >= 0 ? fixedWidth : parent.width
                height: Math.min(maxHeight, handleHeight + (body.item ? body.item.implicitHeight : 0))
                transform: Translate { y: root.sheetState.translation }
                clip: true

                onHeightChanged: root.sheetState.initHeight(height)
                Component.onCompleted: root.sheetState.initHeight(height)

                RoundedRect {
                    anchors.fill: parent
                    color: AppColors.bg2
                    topLeftRadius: 16
                    topRightRadius: 16
                }

                MouseArea {
                    objectName: "modalDragArea"
                    property real lastY: 0
                    property real startY: 0
                    property bool dragging: false

                    anchors.fill: parent
                    preventStealing: true

                    DragVelocityTracker { id: tracker }

                    // Positions in the overlay's coordinates: the panel itself moves while dragged.
                    function overlayY(mouse) { return mapToItem(panel.parent, mouse.x, mouse.y).y }

                    onPressed: mouse => {
                        startY = overlayY(mouse)
                        lastY = startY
                        dragging = false
                        tracker.reset()
                        tracker.add(startY)
                    }
                    onPositionChanged: mouse => {
                        const y = overlayY(mouse)
                        tracker.add(y)
                        if (!dragging && Math.abs(y - startY) >= Qt.styleHints.startDragDistance) {
                            dragging = true
                            lastY = startY
                        }
                        if (dragging) {
                            root.sheetState.drag(y - lastY)
                            lastY = y
                        }
                    }
                    onReleased: mouse => {
                        tracker.add(overlayY(mouse))
                        if (dragging)
                            root.sheetState.requestSettle(tracker.velocity())
                        dragging = false
                    }
                    onCanceled: {
                        if (dragging)
                            root.sheetState.requestSettle(0)
                        dragging = false
                    }
                }

                Rectangle {
                    objectName: "modalHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: 40
                    height: 4
                    radius: 2
                    color: AppColors.bg4
                }

                Loader {
                    id: body
                    objectName: "modalContent"
                    y: panel.handleHeight
                    width: panel.width
                    height: panel.height - panel.handleHeight
                    sourceComponent: root.content
                }
            }
        }
    }
}
