import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The contact section: a card with its title and the contact links the configuration has (e-mail,
// Telegram, Twitter), and below it the "Start chat" button.
Column {
    id: root

    property var links: []
    signal linkClicked(string type, string url)
    signal startChat()

    topPadding: 8
    spacing: 12

    Item {
        id: card
        objectName: "menuContactCard"
        x: 16
        width: root.width - 32
        height: Math.max(title.implicitHeight, 40) + 32

        AppBackground {
            anchors.fill: parent
            fillColor: AppColors.bg4
            fillAlpha: 0.75
            borderColor: AppColors.bg3
            cornerRadius: 14
        }
        AlwaysOnConnectTitle {
            id: title
            x: 16
            width: icons.x - 8 - 8 - x
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            id: icons
            x: card.width - 16 - width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Repeater {
                model: root.links
                delegate: AlternativeSupportIcon {
                    objectName: "menuContactIcon"
                    required property var modelData
                    type: modelData.type
                    image: modelData.image
                    url: modelData.url
                    onLinkClicked: (type, url) => root.linkClicked(type, url)
                }
            }
        }
    }
    PrimaryButton {
        objectName: "menuStartChat"
        x: 16
        width: root.width - 32
        modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
        text: AppTexts.resource("menu_start_chat", [], AppTexts.revision)
        onClicked: root.startChat()
    }
}
