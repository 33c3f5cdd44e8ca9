import QtQuick
import Tanvex.App.Widgets.PopOver
import Tanvex.App.Widgets.Toolbar
import Tanvex.Presentation.Animation
import Tanvex.Ui.Account.ChangeLanguage

// The toolbar of a screen with the language switcher: ToolbarUI of `toolbarState`, and at its
// right end, 16 dp from the edge and 10 dp above the bottom, the language button of the
// selected language. The button fades in and out with `visible` of the switcher's state (springs
// of damping 1 and stiffness 400) and is the pop-over's anchor; a click opens or closes the list.
Item {
    id: root

    property var toolbarState: null
    property var languageState: null
    property ChangeLanguageVM languageVM: null
    // The gap between the button and the bar's bottom edge on this desktop.
    readonly property real buttonBottomGap: 10

    implicitWidth: toolbar.implicitWidth
    implicitHeight: toolbar.implicitHeight

    ToolbarUI {
        id: toolbar
        objectName: "languageToolbar"
        width: root.width
        toolbarState: root.toolbarState
    }

    SpringNumber {
        id: shown
        spec: Easings.spring(1.0, 400)
        target: root.languageState !== null && root.languageState.visible ? 1 : 0
    }

    LanguageButton {
        id: button
        objectName: "languageButton"
        z: 2
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.buttonBottomGap
        country: root.languageState ? root.languageState.selectedCountry : null
        opacity: shown.value
        visible: shown.value > 0
        clickEnabled: root.languageState !== null && root.languageState.visible
        PopOverScope.popoverAnchor: true
        onClicked: root.languageVM.toggleLanguage()
    }
}
