import QtQuick
import Tanvex.Ui.Menu.Model

// A remote entry with colours of its own: a brush button when either colour is a gradient,
// otherwise a primary button in the two colours (the look is decided in the menu's model).
Item {
    id: root

    property string text
    property menuButtonLook look
    signal clicked()

    implicitHeight: 48
    height: 48

    MenuBrushButton {
        visible: root.look.kindName === "Brush"
        width: root.width
        text: root.text
        labelBrush: root.look.label
        backgroundBrush: root.look.background
        onClicked: root.clicked()
    }
    MenuPrimaryButton {
        visible: root.look.kindName !== "Brush"
        width: root.width
        text: root.text
        textColor: root.look.label.color
        backgroundColor: root.look.background.color
        onClicked: root.clicked()
    }
}
