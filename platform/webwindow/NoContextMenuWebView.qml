import QtQuick
import QtWebEngine

// A web view that shows no context menu: a secondary click inside a page shows nothing.
WebEngineView {
    id: view

    // How many menus were asked for and refused (for tests).
    property int refusedMenus: 0
    // True from the moment a page is asked for until its loading has ended, whether it loaded,
    // failed or was stopped (`loading` alone is false until the page process has started).
    readonly property bool pageLoading: loading || !loadEnded
    property bool loadEnded: false

    onLoadingChanged: {
        if (!view.loading) {
            view.loadEnded = true
        }
    }
    onContextMenuRequested: (request) => {
        request.accepted = true
        view.refusedMenus++
    }
}
