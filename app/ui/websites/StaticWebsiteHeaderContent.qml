import QtQuick
import Tanvex.Ui.Websites

// The head of a row for a WebsitesItem: its icon with the item's tint (none without a tint text)
// and icon padding (0 without one), and its title.
//   StaticWebsiteHeaderContent { width: 240; item: row.item; sharedScope: shared }
StaticHeaderLayout {
    required property var item

    icon: item.icon
    tint: item.tint
    iconPadding: item.iconPadding
    title: item.title
}
