import QtQuick
import Tanvex.App.Loading
import Tanvex.Presentation.Uikit

// The loading overlay's appearance: a full-size layer that cross-fades (300 ms) between the
// content of one loading and the next, or nothing. `inputBlocked` makes the shown layer take
// every pointer event; `dimColor` is painted over the whole layer. A new loading takes the
// keyboard focus away.
Item {
    id: root

    property var loadingInfo: null
    property int zIndex: 1
    property bool inputBlocked: false
    property color dimColor: "transparent"
    readonly property bool fading: container.children.length > 1

    z: zIndex

    onLoadingInfoChanged: {
        if (Loading.present(loadingInfo))
            Loading.clearFocus(root)
    }
    Component.onCompleted: {
        if (Loading.present(loadingInfo))
            Loading.clearFocus(root)
    }

    AnimatedContent {
        id: container
        objectName: "loadingContainer"
        anchors.fill: parent
        targetState: root.loadingInfo
        sameState: (a, b) => Loading.same(a, b)
        contentTransform: Transitions.crossFadeTransition(300)
        delegateProperties: ({ host: root })
        delegate: Component {
            Item {
                id: layer
                required property var contentState
                required property var host
                readonly property bool shown: Loading.present(contentState)
                objectName: shown ? "loadingLayer" : "loadingNothing"
                width: host.width
                height: host.height

                Rectangle {
                    objectName: "loadingDim"
                    visible: layer.shown
                    anchors.fill: parent
                    color: layer.host.dimColor
                }
                LoadingContent {
                    visible: layer.shown
                    anchors.fill: parent
                    message: Loading.message(layer.contentState)
                }
                EnabledArea {
                    inputEnabled: !(layer.shown && layer.host.inputBlocked)
                }
            }
        }
    }
}
