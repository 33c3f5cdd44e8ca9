import QtQuick
import Tanvex.Presentation.Auth.Viewmodels
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Auth

// The screen of every auth form: the form drawn from the view model's state, and its one-shot
// events (HideKeyboard hides the on-screen keyboard and leaves the focus; a failure is the
// view model's to show).
//   AuthScreen { anchors.fill: parent; vm: signInVM }
Item {
    id: root

    required property AuthVM vm

    // Drawn while there is a view model (the entry may lose it as it leaves).
    Loader {
        anchors.fill: parent
        active: root.vm !== null
        sourceComponent: AuthUI {
            formState: root.vm.state
            fields: root.vm.fields
            vm: root.vm
        }
    }

    EventsCollector {
        source: root.vm
        onReceived: (event) => {
            if (event.hideKeyboard)
                Qt.inputMethod.hide()
        }
    }
}
