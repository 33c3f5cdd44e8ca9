import QtQuick
import Tanvex.App.Root
import Tanvex.App.Utils.Navigation
import Tanvex.Presentation.Navigation
import Tanvex.Presentation.Theme
import Tanvex.Ui.Menu

// The screen stack with the side menu's drawer over it. The drawer follows the menu's view model
// (it opens only when the view model says so) and tells it when the user closed it (dragged back
// or a tap on the scrim); a drag never opens it. While a pop-up is shown the stack takes no input.
Item {
    id: root

    required property CNRootVM vm
    required property ChildUIProvider childUIProvider
    property bool popUpShown: false
    readonly property var menu: vm.menuVM

    PopUpCoveredStack {
        objectName: "coveredStack"
        anchors.fill: parent
        covered: root.popUpShown

        Rectangle {
            anchors.fill: parent
            color: AppColors.bg1
        }
        NativeStackNavigation {
            id: stackHost
            anchors.fill: parent
            stack: root.vm.screens
            backHandler: root.vm.backHandler
            content: Component {
                StackContent {
                    provider: root.childUIProvider
                }
            }
            onBack: root.vm.onBack()
        }
    }

    DrawerState {
        id: drawer
        width: menuLoader.item ? menuLoader.item.panelWidth : panel.width
        onCurrentValueChanged: (open) => {
            if (root.menu && root.menu.drawerOpen !== open) {
                root.menu.settleDrawer(open)
            }
        }
    }
    Connections {
        target: root.menu
        function onDrawerValueChanged() {
            drawer.animateTo(root.menu.drawerOpen)
        }
    }

    // The scrim over the stack while the drawer is out; a tap closes an open drawer.
    Rectangle {
        objectName: "drawerScrim"
        anchors.fill: parent
        color: "black"
        opacity: 0.32 * drawer.position
        visible: drawer.position > 0
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: drawer.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    // The drawer: the menu over the whole width; its panel leaves a strip at the end through
    // which the scrim shows, and a tap there closes the drawer like one on the scrim.
    Item {
        id: panel
        objectName: "menuDrawer"
        width: root.width
        height: root.height
        x: -width + drawer.position * width
        visible: drawer.position > 0

        Loader {
            id: menuLoader
            anchors.fill: parent
            active: root.menu !== null
            sourceComponent: AppMenu {
                vm: root.menu
            }
        }
        MouseArea {
            objectName: "drawerStrip"
            x: menuLoader.item ? menuLoader.item.panelWidth : panel.width
            width: panel.width - x
            height: panel.height
            acceptedButtons: Qt.AllButtons
            onClicked: drawer.close()
            onWheel: wheel => wheel.accepted = true
        }
        DragHandler {
            id: drag
            target: null
            enabled: drawer.gesturesEnabled || drawer.dragging
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    drawer.startDrag()
                } else {
                    drawer.release(centroid.velocity.x)
                }
            }
            onTranslationChanged: {
                if (active) {
                    drawer.dragTo(translation.x)
                }
            }
        }
    }
}
