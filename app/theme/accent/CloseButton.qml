import QtQuick
import Tanvex.Presentation.Theme

// The round close control: a white cross of 24 dp in a 36 dp circular touch area.
Item {
    id: root
    signal clicked()
    implicitWidth: 36
    implicitHeight: 36
    width: 36
    height: 36

    Rectangle { // the press feedback, clipped to the circle
        anchors.fill: parent
        radius: width / 2
        color: AppColors.white
        opacity: area.pressed && area.inCircle ? 0.4 * 0.25 : 0
    }
    Item {
        objectName: "closeIcon"
        x: 6; y: 6; width: 24; height: 24
        Repeater {
            model: [45, -45]
            Rectangle {
                anchors.centerIn: parent
                width: 17; height: 2; radius: 1
                rotation: modelData
                color: AppColors.white
                antialiasing: true
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        // only the circle is the touch area
        function inside(x, y) {
            const dx = x - 18, dy = y - 18
            return dx * dx + dy * dy <= 18 * 18
        }
        property bool inCircle: false
        onPressed: (mouse) => { inCircle = inside(mouse.x, mouse.y); mouse.accepted = inCircle }
        onClicked: (mouse) => { if (inside(mouse.x, mouse.y)) root.clicked() }
    }
}
