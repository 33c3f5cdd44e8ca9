import QtQuick
import Tanvex.Ui.Menu.Model

// One remote entry, drawn by the button of its look: standard, primary (its colours), outlined
// accent, black, or the manual button of a style with colours of its own.
Item {
    id: root

    property string text
    property menuButtonLook look
    signal clicked()

    implicitHeight: 48
    height: 48

    Loader {
        id: loader
        width: root.width
        sourceComponent: root.look.manual ? manual
                       : root.look.kindName === "Primary" ? primary
                       : root.look.kindName === "OutlinedAccent" ? outlined
                       : root.look.kindName === "Black" ? black
                       : standard
    }
    Connections {
        target: loader.item
        function onClicked() { root.clicked() }
    }

    Component {
        id: standard
        MenuStandardButton { text: root.text }
    }
    Component {
        id: primary
        MenuPrimaryButton {
            text: root.text
            textColor: root.look.label.color
            backgroundColor: root.look.background.color
        }
    }
    Component {
        id: outlined
        MenuOutlineAccentButton { text: root.text }
    }
    Component {
        id: black
        MenuBlackButton { text: root.text }
    }
    Component {
        id: manual
        MenuManualButton { text: root.text; look: root.look }
    }
}
