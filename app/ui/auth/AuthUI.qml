import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Widgets.Buttons
import Tanvex.App.Widgets.PopOver
import Tanvex.App.Widgets.Tabs
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The whole form of an auth state: the toolbar and the login tabs at the top; below, in a
// scrolling column as tall as the screen at least, the title, description and fields (sliding
// sideways when the login method changes), the mode links, the main button, the secondary
// button and the step counter. The weighted gaps share the free height, the larger one above
// the main button, or at the bottom on a short window. A click beside the fields drops the
// focus; the e-mail field shows its completions while it has the focus.
//   AuthUI { formState: vm.state; fields: vm.fields; vm: vm }
Item {
    id: root

    // The AuthState to draw.
    required property var formState
    // Field id to EditableTextValue.
    required property var fields
    // Where the actions go: authRequest(), selectTabOf(tab), changeAuthModeAt(i), secondaryAction().
    required property var vm

    property bool emailFocused: false
    readonly property var emailValue: fields && fields["Email"] !== undefined ? fields["Email"] : null
    readonly property string emailText: emailValue !== null ? emailValue.text : ""
    readonly property bool shortWindow: SizeAdaptive.isShort(Qt.size(width, height))

    PopOverCNEmailContainer {
        id: suggestions
        anchors.fill: parent
        email: root.emailText
        canShowSuggestions: root.emailFocused
        onSuggestionSelected: (address) => {
            if (root.emailValue !== null)
                root.emailValue.setText(address)
        }

        AppVerticalLayout {
            id: layout
            width: suggestions.width
            height: suggestions.height
            toolbarState: root.formState.toolbar
            barColor: AppColors.bg2
            topExtraContent: root.formState.tabOptions.length > 0 ? tabs : null

            content: Component {
                Flickable {
                    id: scroller
                    objectName: "authScroll"
                    required property paddingValues innerPadding
                    contentWidth: width
                    contentHeight: column.height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    // A click on the free area drops the focus (and so the suggestions).
                    AppClickable {
                        objectName: "authBackground"
                        width: scroller.width
                        height: Math.max(scroller.height, column.height)
                        showFeedback: false
                        onClicked: focusSink.forceActiveFocus()
                    }
                    Item { id: focusSink; focus: false }

                    AuthContent {
                        id: column
                        width: scroller.width
                        viewportHeight: scroller.height
                        topInset: scroller.innerPadding.top
                        bottomInset: scroller.innerPadding.bottom
                        shortWindow: root.shortWindow
                        formState: root.formState
                        fields: root.fields
                        vm: root.vm
                        onEmailFocusChanged: (focused) => root.emailFocused = focused
                    }
                }
            }
        }
    }

    Component {
        id: tabs
        Column {
            width: layout.width
            AppTabs {
                objectName: "authTabs"
                width: parent.width
                tabs: root.formState.tabOptions
                onTabClick: (tab) => root.vm.selectTabOf(tab)
            }
        }
    }
}
