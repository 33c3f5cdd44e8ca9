import QtQuick
import QtQuick.Layouts

// Empty room in a column: `size` dp high, or, left unset, an equal share of the free height.
Item {
    property real size: -1
    implicitHeight: Math.max(0, size)
    Layout.preferredHeight: Math.max(0, size)
    Layout.fillHeight: size < 0
    Layout.fillWidth: false
}
