import QtQuick
import QtQuick.Layouts

// Empty room in a row: `size` dp wide, or, left unset, an equal share of the free width.
Item {
    property real size: -1
    implicitWidth: Math.max(0, size)
    Layout.preferredWidth: Math.max(0, size)
    Layout.fillWidth: size < 0
    Layout.fillHeight: false
}
