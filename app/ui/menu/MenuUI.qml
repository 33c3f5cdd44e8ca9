import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Menu.Model
import Tanvex.Ui.Menu.Viewmodels

// The side menu drawn from a state: the head, the built-in rows, a gap that takes the free height
// (so the remote entries, the divider and the contact section sit at the bottom while everything
// fits), the remote entries, the divider and the contact section, in one column that scrolls as a
// whole when it does not fit. The panel is at most 555 dp wide on wide windows and leaves a
// transparent 55 dp strip at its end, through which the scrim stays visible; its end corners are
// rounded. Every tap goes to `actions`.
Item {
    id: root

    required property menuState menuState
    property MenuVM actions: null
    property color backgroundColor: "transparent"

    readonly property real panelWidth: Math.max(0, (SizeAdaptive.isWide(Density.screenSize) ? Math.min(width, 555) : width) - 55)

    Item {
        id: panel
        objectName: "menuPanel"
        width: root.panelWidth
        height: root.height
        clip: true

        // The host's background with the end corners rounded: a rounded rectangle whose start
        // corners a plain one squares off.
        AppBackground {
            anchors.fill: parent
            fillColor: root.backgroundColor
            cornerRadius: 16
        }
        AppBackground {
            width: Math.min(parent.width, 16)
            height: parent.height
            fillColor: root.backgroundColor
        }

        Flickable {
            id: scroller
            objectName: "menuScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: scroller.width
                topPadding: 24
                bottomPadding: 24

                readonly property real fixedHeight: header.height + 16 + mainOptions.height + extra.height + 8
                                                    + divider.height + contact.height + topPadding + bottomPadding

                Header {
                    id: header
                    width: column.width
                    version: root.menuState.version
                    showSettings: root.menuState.showSettings
                    hasUpdate: root.menuState.hasUpdate
                    onVersionClicked: if (root.actions) root.actions.versionRow()
                    onSettingsClicked: if (root.actions) root.actions.openSettings()
                }
                Item { width: 1; height: 16 }
                AppMainOptions {
                    id: mainOptions
                    width: column.width
                    items: root.menuState.items
                    onOptionClicked: (id) => { if (root.actions) root.actions.option(id) }
                }
                Item {
                    objectName: "menuFlexibleGap"
                    width: 1
                    height: Math.max(0, scroller.height - column.fixedHeight)
                }
                ConfigExtraOptions {
                    id: extra
                    width: column.width
                    items: root.menuState.configExtra
                    onItemClicked: (action, metric) => { if (root.actions) root.actions.configOption(action, metric) }
                }
                Item { width: 1; height: 8 }
                Item {
                    id: divider
                    width: column.width
                    height: 8 + line.height + 8
                    Rectangle {
                        id: line
                        objectName: "menuDivider"
                        y: 8
                        width: parent.width
                        height: Density.hairline(0.5)
                        color: AppColors.bg3
                    }
                }
                AlwaysOnConnect {
                    id: contact
                    width: column.width
                    links: root.menuState.contactLinks
                    onLinkClicked: (type, url) => { if (root.actions) root.actions.link(type, url) }
                    onStartChat: if (root.actions) root.actions.startChat()
                }
            }
        }
    }
}
