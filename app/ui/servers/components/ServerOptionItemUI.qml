import QtQuick
import Tanvex.Ui.Servers.Components

// The row of a ServerOptionItem (`item`): CountryItemUI with the item's selection, icon, title,
// description and its own trailing icon (none when it has none).
//   ServerOptionItemUI { width: list.width; item: modelData; isFirst: index === 0; onClicked: ... }
CountryItemUI {
    required property var item

    selected: item.selected
    icon: item.icon
    title: item.title
    description: item.description
    trailingIcon: item.trailingIcon
}
