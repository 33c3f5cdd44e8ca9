import QtQuick

// A thick frosted-glass area, painted as `tint` unchanged (blur is off).
Rectangle {
    required property color tint
    color: tint
}
