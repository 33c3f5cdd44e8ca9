import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Widgets.PopOver
import Tanvex.Presentation.Theme
import Tanvex.Ui.Account.ChangeLanguage

// A screen with the language switcher in its toolbar: AppVerticalLayout on bg3 (the divider
// under the toolbar always shown) whose toolbar ends with the language button while the
// switcher is `visible`, and the switcher's pop-over under the button while it is `expanded`.
// Its children are the screen's content, in the layout's scrolling column. A tap on any part
// of the screen that takes no tap itself closes the pop-over.
//   AppVerticalLayoutWithLanguagePopover { toolbarState: vm.state.toolbar; languageVM: vm.changeLanguageVM
//       AccountUI { ... } }
PopOverContainer {
    id: root

    property var toolbarState: null
    required property ChangeLanguageVM languageVM
    // The layout's bottom bar (it receives `blurState`); none gives the default, which has no
    // height on the desktop.
    property Component bottomBar: null
    default property alias columnContent: layout.columnContent
    readonly property var languageState: languageVM ? languageVM.state : null
    readonly property Item layoutItem: layout

    popoverVisible: languageState !== null && languageState.expanded
    anchoringAngle: AnchoringAngle.BottomRight
    popoverContent: Component {
        ChangeLanguagePopOver {
            countries: root.languageState ? root.languageState.countries : []
            languageVM: root.languageVM
        }
    }

    AppVerticalLayout {
        id: layout
        objectName: "languageLayout"
        anchors.fill: parent
        toolbarState: root.toolbarState
        backgroundColor: AppColors.bg3
        withTopDivider: true
        bottomBar: root.bottomBar
        toolbarUI: Component {
            LanguagePopOverToolbarContent {
                width: root.width
                languageState: root.languageState
                languageVM: root.languageVM
            }
        }
    }

    // Taps that nothing else takes, in the content, the top bar and the bottom bar, close the
    // pop-over.
    MouseArea {
        objectName: "languageDismissArea"
        parent: layout.scrollingColumn.contentItem
        z: -1
        width: layout.scrollingColumn.width
        height: Math.max(layout.scrollingColumn.height, layout.scrollingColumn.contentHeight)
        onClicked: root.languageVM.closeLanguage()
    }
    MouseArea {
        objectName: "languageDismissTopArea"
        parent: layout.topBarItem
        z: -1
        anchors.fill: parent
        onClicked: root.languageVM.closeLanguage()
    }
    MouseArea {
        objectName: "languageDismissBottomArea"
        parent: layout.bottomBarItem
        z: -1
        anchors.fill: parent
        onClicked: root.languageVM.closeLanguage()
    }
}
