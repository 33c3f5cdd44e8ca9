import QtQuick
import QtQuick.Shapes

// The settings gear of Apple platforms: a filled eight-toothed gear with a round hole, drawn on a
// 25.0781 x 25.0664 viewport scaled to the item, filled with `color`.
//   Gearshape { width: 20; height: 20; color: AppColors.white }
Item {
    id: root

    property color color: "black"

    readonly property real viewportWidth: 25.0781
    readonly property real viewportHeight: 25.0664

    Shape {
        width: root.viewportWidth
        height: root.viewportHeight
        transform: Scale {
            xScale: root.width / root.viewportWidth
            yScale: root.height / root.viewportHeight
        }

        ShapePath {
            fillColor: root.color
            fillRule: ShapePath.OddEvenFill
            strokeWidth: -1
            PathSvg {
                path: "M10.368 3.490 L10.955 0.739 L14.123 0.739 L14.710 3.490 A9.3 9.3 0 0 1 17.398 4.604 "
                      + "L19.759 3.073 L21.999 5.314 L20.469 7.674 A9.3 9.3 0 0 1 21.582 10.362 L24.333 10.949 "
                      + "L24.333 14.117 L21.582 14.704 A9.3 9.3 0 0 1 20.469 17.392 L21.999 19.753 L19.759 21.993 "
                      + "L17.398 20.463 A9.3 9.3 0 0 1 14.710 21.576 L14.123 24.327 L10.955 24.327 L10.368 21.576 "
                      + "A9.3 9.3 0 0 1 7.680 20.463 L5.320 21.993 L3.079 19.753 L4.609 17.392 "
                      + "A9.3 9.3 0 0 1 3.496 14.704 L0.745 14.117 L0.745 10.949 L3.496 10.362 "
                      + "A9.3 9.3 0 0 1 4.609 7.674 L3.079 5.314 L5.320 3.073 L7.680 4.604 "
                      + "A9.3 9.3 0 0 1 10.368 3.490 Z "
                      + "M16.439 12.533 A3.9 3.9 0 1 0 8.639 12.533 A3.9 3.9 0 1 0 16.439 12.533 Z"
            }
        }
    }
}
