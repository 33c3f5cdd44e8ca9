import QtQuick
import QtWebEngine

// A web view that shows no context menu: a secondary click inside a page shows nothing.
WebEngineView {
    id: view

    // How many menus were asked for and refused (for tests).
    property int refusedMenus: 0

    onContextMenuRequested: (request) => {
        request.accepted = true
        view.refusedMenus++
    }
}
