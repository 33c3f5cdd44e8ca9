import QtQuick
import Tanvex.Presentation.Theme

// The round check mark of an option: a black disc, or, checked, an accent2 disc with a black
// disc 8 dp inside its edge (a filled ring with a dark centre).
Item {
    id: root

    property bool checked: false
    property real size: 24

    objectName: "optionCheck"
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.checked ? AppColors.accent2 : AppColors.black
    }
    Rectangle {
        objectName: "optionCheckCentre"
        visible: root.checked
        anchors.fill: parent
        anchors.margins: 8
        radius: width / 2
        color: AppColors.black
    }
}
