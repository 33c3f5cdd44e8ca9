import QtQuick
import QtQuick.Window
import QtWebEngine
import Tanvex.Platform.WebWindow

// The help-centre window: one web view, titled "Web"; Esc and Ctrl+W close it. The view is hidden
// until its owner shows it, so the window's content area stays empty meanwhile. The view goes only where `policy`
// admits; links of schemes the engine does not know (anything but its own web schemes) are
// refused, never handed to the desktop. The view has a profile of its own (kept in memory only),
// whose requests the owner filters before it sets `url`. Its pages have no peer connection
// (WebRTC, which reaches hosts past any request filter): every document, in every frame, starts
// without one, before the page's own scripts run. What one taken from a new frame's first
// document still sends reaches the help centre's site alone (WebEngineSetup.h).
Window {
    id: window

    required property HelpPagePolicy policy
    property alias url: view.url
    readonly property alias webView: view

    title: "Web"
    width: 550
    height: 800

    // A desktop window closes from the keyboard as well, wherever its focus is (in the page too).
    Shortcut {
        objectName: "closeKeys"
        sequences: ["Escape", "Ctrl+W"]
        context: Qt.WindowShortcut
        onActivated: window.close()
    }

    NoContextMenuWebView {
        id: view
        objectName: "webView"
        anchors.fill: parent
        visible: false
        profile: WebEngineProfile {
            offTheRecord: true

            Component.onCompleted: {
                const script = WebEngine.script()
                script.name = "no-peer-connections"
                script.sourceCode = "delete window.RTCPeerConnection; delete window.webkitRTCPeerConnection;"
                script.injectionPoint = WebEngineScript.DocumentCreation
                script.worldId = WebEngineScript.MainWorld
                script.runsOnSubFrames = true
                userScripts.insert(script)
            }
        }
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        // How many navigations were refused (for tests).
        property int refusedNavigations: 0

        onNavigationRequested: (request) => {
            const linkFollowed = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
            if (!window.policy || !window.policy.admit(request.url, request.isMainFrame, linkFollowed)) {
                request.reject()
                view.refusedNavigations++
            }
        }
    }
}
