import QtQuick
import QtQuick.Window
import Tanvex.Platform.WebWindow

// The help-centre window: one web view, titled "Web". The view is hidden until its owner shows
// it, so the window's content area stays empty meanwhile.
Window {
    id: window

    property alias url: view.url
    readonly property alias webView: view

    title: "Web"
    width: 550
    height: 800

    NoContextMenuWebView {
        id: view
        objectName: "webView"
        anchors.fill: parent
        visible: false
    }
}
