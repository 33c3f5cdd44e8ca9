import QtQuick
import Tanvex.App.Widgets
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme

// The app's activity indicator: the kit's spinner in white, one turn every 666 ms, drawn at 40 %
// of its box about the centre (the box keeps its size: 30 dp unless the caller sizes it). Left
// without `progress` it spins; with a number it shows that fraction (clamped to 0..1, NaN as 0).
//   LoadingIndicator { width: 44; height: 44 }
//   LoadingIndicator { progress: vm.state.pullFraction }
Item {
    id: root

    property var progress: undefined
    readonly property bool progressForm: progress !== undefined && progress !== null
    readonly property real shownProgress: progressForm ? WidgetValues.clampedProgress(progress) : 0
    readonly property Item indicator: progressForm ? progressIndicator : spinner

    implicitWidth: spinner.implicitWidth
    implicitHeight: spinner.implicitHeight

    component Indicator: CupertinoActivityIndicator {
        id: kit
        anchors.fill: parent
        color: AppColors.white
        durationMillis: 666
        transform: Scale {
            origin.x: kit.width / 2
            origin.y: kit.height / 2
            xScale: 0.4
            yScale: 0.4
        }
    }

    Indicator {
        id: spinner
        objectName: "activityIndicator"
        visible: !root.progressForm
    }
    Indicator {
        id: progressIndicator
        objectName: "progressIndicator"
        visible: root.progressForm
        progress: root.shownProgress
    }
}
