import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.App.Widgets.Tabs
import Tanvex.Presentation.Auth.Viewmodels
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Auth
import Tanvex.Ui.Tv
import "TvKeys.js" as TvKeys
import Tanvex.Presentation.Uikit

// Every sign-in form on a television, for a remote without a pointer: the title, the method tabs,
// the fields and the main button in a 460 dp column over the map, reached with the arrows along
// a fixed order. A field takes typing only once the select key (or Return) has been released on
// it, and stops when the focus leaves it or the keyboard's Done comes; the focused field is
// scrolled into view. Nothing else of the form (description, mode links, secondary button, step
// counter) is drawn.
//   TVAuthScreen { anchors.fill: parent; vm: signInVM }
Item {
    id: root

    required property AuthVM vm

    // Drawn while there is a view model (the entry may lose it as it leaves).
    Loader {
        anchors.fill: parent
        active: root.vm !== null
        sourceComponent: ScreenUI {
            formState: root.vm.state
            fields: root.vm.fields
            vm: root.vm
        }
    }

    // HideKeyboard hides the on-screen keyboard and leaves the field editable; the other events
    // are not this layout's.
    EventsCollector {
        source: root.vm
        onReceived: (event) => {
            if (event.hideKeyboard)
                Qt.inputMethod.hide()
        }
    }

    component ScreenUI: FocusScope {
        id: ui

        // The AuthState to draw.
        required property var formState
        // Field id to EditableTextValue.
        required property var fields
        // Where the actions go: authRequest(), selectTabOf(tab).
        required property var vm

        readonly property int itemCount: formState.items.length
        readonly property bool hasTabs: formState.tabOptions.length > 0
        readonly property Item selectedTab: hasTabs ? tabs.buttons[Tabs.selectedIndex(formState.tabOptions)] ?? null
                                                    : null
        // The text inputs and the trailing icons of the fields, in item order (made anew when
        // the number of items changes).
        property var inputs: []
        property var trailings: []
        readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

        function put(list, index, value) {
            const next = list.slice()
            next[index] = value
            return next
        }

        TvFieldFocus {
            id: fieldFocus
            itemCount: ui.itemCount
            method: ui.formState.methodName
        }

        Rectangle {
            anchors.fill: parent
            color: AppColors.bg1
        }
        DataImage {
            objectName: "tvAuthMap"
            width: ui.width
            // The picture is 400 x 240.
            height: Math.round(ui.width * 0.6)
            anchors.verticalCenter: parent.verticalCenter
            contentScale: DataImage.FillWidth
            imageData: Images.resource("bg_main", "common_xpl")
        }

        // The column, as tall as its content up to the room above the on-screen keyboard, and
        // centred with the keyboard's room under it; 8 dp wider on each side than the column so
        // that the focus rings show.
        Flickable {
            id: scroller
            objectName: "tvAuthScroll"
            width: 460 + 16
            height: Math.min(contentHeight, Math.max(0, ui.height - ui.keyboardInset))
            x: Math.round((ui.width - width) / 2)
            y: Math.round(Math.max(0, ui.height - height - ui.keyboardInset) / 2)
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 8
                width: 460
                topPadding: 48
                bottomPadding: 48

                PlainText {
                    objectName: "tvAuthTitle"
                    readonly property var title: ui.formState.toolbar.title
                    visible: title !== null && title !== undefined
                    width: parent.width
                    bottomPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: AppTypography.titleStyle.color
                    font: AppTypography.titleStyle.applyTo(AppTypography.mainFont())
                    text: visible ? AppTexts.text(title, AppTexts.revision) : ""
                }
                AuthMethodTabs {
                    id: tabs
                    objectName: "tvAuthTabs"
                    visible: ui.hasTabs
                    width: parent.width
                    tabs: ui.formState.tabOptions
                    downTarget: ui.itemCount > 0 ? ui.inputs[0] ?? null : button
                    initialFocus: ui.hasTabs
                    onTabClick: (tab) => ui.vm.selectTabOf(tab)
                }
                Item {
                    visible: ui.hasTabs
                    width: 1
                    height: 24
                }

                Repeater {
                    id: fields
                    // By count, so that a field stays (with its focus) while its item changes.
                    model: ui.itemCount
                    onItemAdded: (index, item) => {
                        ui.inputs = ui.put(ui.inputs.slice(0, ui.itemCount), index, item.input)
                        ui.trailings = ui.put(ui.trailings.slice(0, ui.itemCount), index, item.trailing)
                    }

                    Item {
                        id: slot
                        required property int index
                        readonly property var item: ui.formState.items[index]
                        readonly property Item input: field.input
                        readonly property Item trailing: field.trailingItem
                        readonly property bool hasTrailing: field.effectiveTrailingIcon !== null
                        readonly property Item upTarget: index === 0 ? ui.selectedTab : ui.inputs[index - 1] ?? null
                        readonly property Item downTarget: index === ui.itemCount - 1 ? button
                                                                                      : ui.inputs[index + 1] ?? null

                        width: column.width
                        height: field.height + 12

                        AuthInput {
                            id: field
                            objectName: "tvAuthInput_" + slot.item.id
                            width: parent.width
                            item: slot.item
                            valueState: ui.fields[slot.item.id] !== undefined ? ui.fields[slot.item.id] : null
                            imeAction: Qt.EnterKeyDone
                            readOnly: fieldFocus.editingIndex !== slot.index
                            TvFocus.tvBringIntoViewOnFocus: true
                            onImeTriggered: {
                                fieldFocus.done()
                                Qt.inputMethod.hide()
                            }
                        }
                        Connections {
                            target: field.input
                            function onActiveFocusChanged() {
                                fieldFocus.focusChanged(slot.index, field.input.activeFocus)
                            }
                        }
                        TvFocusOf {
                            target: field.input
                            upItem: slot.upTarget
                            downItem: slot.downTarget
                            rightItem: slot.hasTrailing ? field.trailingItem : null
                            initialFocus: slot.index === 0 && !ui.hasTabs
                            confirm: fieldFocus.focusedIndex === slot.index
                            onConfirmed: fieldFocus.confirm(slot.index)
                        }
                        TvFocusOf {
                            target: field.trailingItem
                            upItem: slot.upTarget
                            downItem: slot.downTarget
                            leftItem: field.input
                        }
                    }
                }

                PrimaryButton {
                    id: button
                    objectName: "tvAuthPrimaryButton"
                    width: parent.width
                    modifier: AppButtonsDefaults.modifier({ topPadding: 12 })
                    text: AppTexts.text(ui.formState.primaryButtonText, AppTexts.revision)
                    enabled: ui.formState.primaryButtonEnabled
                    TvFocus.tvFocusOrder: true
                    TvFocus.up: ui.itemCount > 0 ? ui.inputs[ui.itemCount - 1] ?? null : ui.selectedTab
                    Keys.onPressed: (event) => {
                        if (TvKeys.isPress(event)) {
                            event.accepted = true
                            button.clicked()
                        }
                    }
                    onClicked: ui.vm.authRequest()
                }
            }
        }
        // On the button's body; declared here so that the button keeps its label.
        TvFocusRing {
            target: button.bodyItem
            shown: button.activeFocus
            cornerRadius: button.cornerRadius
        }
    }
}
