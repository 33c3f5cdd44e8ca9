import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The column of the form under the top bar, at least `viewportHeight` tall: the insets of the
// bars, the weighted gaps (0.5 above the form, 6 above the main button, or at the bottom on a
// short window) sharing the free height, the form block, the mode links, the main button, the
// secondary button (a 4 dp gap without one) and the step counter.
Column {
    id: root

    required property var formState
    required property var fields
    required property var vm
    property real viewportHeight: 0
    property real topInset: 0
    property real bottomInset: 0
    property bool shortWindow: false

    signal emailFocusChanged(bool focused)

    readonly property real fixedHeight: topInset + block.height + options.height + button.height
                                        + secondary.height + steps.height + bottomInset
    readonly property real freeHeight: Math.max(0, viewportHeight - fixedHeight)
    readonly property bool hasSecondary: formState.secondaryButtonText !== null
                                         && formState.secondaryButtonText !== undefined

    Item { width: 1; height: root.topInset }
    Item { objectName: "authGapSmall"; width: 1; height: root.freeHeight * 0.5 / 6.5 }

    AnimatedContent {
        id: block
        objectName: "authFormBlock"
        width: root.width
        height: implicitHeight
        targetState: root.formState
        // The block moves only when the login method changes; otherwise it follows the state.
        sameState: (a, b) => a.methodName === b.methodName
        contentTransform: Transitions.tabContentTransform(root.formState.methodIsEmail)
        delegate: Component {
            Column {
                id: form
                required property var contentState
                // The live state while shown, the last one while leaving.
                property var shownState: root.formState
                width: root.width
                Connections {
                    target: form.parent
                    ignoreUnknownSignals: true
                    function onLeavingChanged() { form.shownState = form.shownState }
                }

                AuthTitle { width: parent.width; formState: form.shownState }
                AuthDescription { width: parent.width; formState: form.shownState }
                Item { width: 1; height: 32 }
                AuthInputFields {
                    width: parent.width
                    formState: form.shownState
                    fields: root.fields
                    vm: root.vm
                    onEmailFocusChanged: (focused) => root.emailFocusChanged(focused)
                }
            }
        }
    }

    AuthAlternativeOptions {
        id: options
        width: root.width
        formState: root.formState
        vm: root.vm
    }
    Item { objectName: "authGapLarge"; width: 1; height: root.shortWindow ? 0 : root.freeHeight * 6 / 6.5 }
    AuthActionButton {
        id: button
        width: root.width
        formState: root.formState
        vm: root.vm
    }
    Item {
        id: secondary
        width: root.width
        height: root.hasSecondary ? secondaryButton.height : 4
        SecondaryButton {
            id: secondaryButton
            objectName: "authSecondaryButton"
            visible: root.hasSecondary
            width: parent.width
            modifier: AppButtonsDefaults.modifier({ bottomPadding: 16, leftPadding: 16, rightPadding: 16,
                                                    fixedHeight: 52, defaultWidth: true })
            text: root.hasSecondary ? AppTexts.text(root.formState.secondaryButtonText, AppTexts.revision) : ""
            onClicked: root.vm.secondaryAction()
        }
    }
    AnimatedContent {
        id: steps
        objectName: "authStepSlot"
        width: root.width
        height: implicitHeight
        targetState: root.formState.stepInfo
        sameState: (a, b) => (a === null || a === undefined) ? (b === null || b === undefined)
                                                            : (b !== null && b !== undefined
                                                               && a.current === b.current && a.total === b.total)
        contentTransform: Transitions.crossFadeTransition(300)
        delegate: Component {
            Item {
                required property var contentState
                readonly property bool present: contentState !== null && contentState !== undefined
                implicitWidth: root.width
                implicitHeight: present ? counter.height + 8 + 12 : 0
                StepCounter {
                    id: counter
                    visible: parent.present
                    y: 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    stepInfo: parent.present ? parent.contentState : null
                }
            }
        }
    }
    Item { objectName: "authGapBottom"; width: 1; height: root.shortWindow ? root.freeHeight * 6 / 6.5 : 0 }
    Item { width: 1; height: root.bottomInset }
}
