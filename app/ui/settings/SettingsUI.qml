import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Widgets as Widgets
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Settings
import Tanvex.Ui.Settings.Components

// The settings screen drawn from a state: below the toolbar a list of the note, "Allow Server
// Location Change" and "Show Recommended Websites" (left out while `hideOptions` holds), then
// `platformItems`, the platform's rows. A tap on a row and a change of its switch each send the
// row's toggle as `settingsAction` (the switch's own new value is not used). The keyboard focus is
// let go when the screen shows and whenever `hideOptions` changes.
//   SettingsUI { uiState: vm.state; platformItems: Component { ... }
//                onSettingsAction: action => vm.send(action) }
AppVerticalLayout {
    id: root

    required property settingsState uiState
    property Component platformItems: null

    signal settingsAction(int action)

    readonly property bool hideOptions: uiState.hideOptions
    readonly property var rowKeys: hideOptions ? ["platform"]
                                               : ["settings_reconnect_note", "settings_switch_countries_title",
                                                  "settings_show_websites_title", "platform"]
    readonly property real noteWidth: {
        const fixed = SizeAdaptive.contentWidth(Qt.size(width, height))
        return fixed >= 0 ? fixed : Math.max(0, width - 32)
    }

    function releaseFocus() {
        const window = root.Window.window
        if (window && window.activeFocusItem)
            window.activeFocusItem.focus = false
    }

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2
    withTopDivider: true
    onHideOptionsChanged: releaseFocus()
    Component.onCompleted: releaseFocus()

    Component {
        id: noteRow
        Item {
            implicitHeight: note.implicitHeight
            SettingsNote {
                id: note
                x: Math.round((parent.width - width) / 2)
                width: root.noteWidth
                height: parent.height
            }
        }
    }
    Component {
        id: countriesRow
        SettingsItem {
            objectName: "switchCountriesRow"
            title: AppTexts.resource("settings_switch_countries_title", [], AppTexts.revision)
            description: AppTexts.resource("settings_switch_countries_description", [], AppTexts.revision)
            icon: SettingsIcons.optimal()
            iconPadding: 6
            iconTint: AppColors.black
            roundBottom: true
            roundTop: false
            clickAction: () => root.settingsAction(SettingsAction.ToggleSwitchCountriesAllowed)
            trailingContent: Component {
                Widgets.Switch {
                    objectName: "switchCountriesSwitch"
                    checked: root.uiState.switchCountriesAllowed
                    onCheckedChange: root.settingsAction(SettingsAction.ToggleSwitchCountriesAllowed)
                }
            }
        }
    }
    Component {
        id: websitesRow
        SettingsItem {
            objectName: "showWebsitesRow"
            title: AppTexts.resource("settings_show_websites_title", [], AppTexts.revision)
            description: AppTexts.resource("settings_show_websites_description", [], AppTexts.revision)
            icon: SettingsIcons.web()
            iconPadding: 6
            iconTint: AppColors.black
            roundBottom: false
            roundTop: false
            clickAction: () => root.settingsAction(SettingsAction.ToggleShowWebsitesAfterSuccessfulConnection)
            trailingContent: Component {
                Widgets.Switch {
                    objectName: "showWebsitesSwitch"
                    checked: root.uiState.showWebsitesAfterSuccessfulConnection
                    onCheckedChange: root.settingsAction(SettingsAction.ToggleShowWebsitesAfterSuccessfulConnection)
                }
            }
        }
    }

    content: Component {
        ListView {
            id: list
            objectName: "settingsList"
            required property paddingValues innerPadding

            y: innerPadding.top
            height: parent ? parent.height - innerPadding.top : 0
            bottomMargin: innerPadding.bottom
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.rowKeys
            delegate: Loader {
                required property string modelData
                objectName: modelData
                width: list.width
                sourceComponent: modelData === "settings_reconnect_note" ? noteRow
                               : modelData === "settings_switch_countries_title" ? countriesRow
                               : modelData === "settings_show_websites_title" ? websitesRow
                               : root.platformItems
            }
        }
    }
}
