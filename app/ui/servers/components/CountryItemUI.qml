import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components
import Tanvex.Ui.Servers.Components

// One row of a server list on its group background (AppItemOptionBackground; `flushEdges` keeps
// a wide group without its outer margins): the round icon, 12 dp, the title (16 dp, semi-bold
// while selected) or the title over the description (14 dp semi-bold, then 12 dp at 65 %), then
// the trailing image in 28 dp (a forward chevron unless given; null for none), 16 dp inside the
// sides. The whole row is clickable with white feedback; `rowColor` lies behind the content.
//   CountryItemUI { width: list.width; icon: row.icon; title: row.title; onClicked: ... }
AppItemOptionBackground {
    id: root

    property bool selected: false
    property bool flushEdges: false
    required property var icon
    required property var title
    property var description: null
    property var trailingIcon: Images.vectorIcon("Right")

    readonly property bool hasDescription: description !== null && description !== undefined
    readonly property bool hasTrailingIcon: trailingIcon !== null && trailingIcon !== undefined

    signal clicked()

    isFirst: false
    isLast: false
    inSection: flushEdges

    AppClickable {
        objectName: "countryItemClickable"
        anchors.fill: parent
        color: AppColors.white
        onClicked: root.clicked()
    }
    Item {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        CountryIconUI {
            id: iconUI
            objectName: "countryItemIcon"
            anchors.verticalCenter: parent.verticalCenter
            icon: root.icon
            selected: root.selected
        }
        Item {
            id: middle
            x: iconUI.width + 12
            width: line.width - x - (root.hasTrailingIcon ? 12 + 28 : 0)
            height: parent.height

            PlainText {
                objectName: "countryItemTitle"
                visible: !root.hasDescription
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: AppTexts.text(root.title, AppTexts.revision)
                color: AppColors.text1
                font: AppTypography.mainFont(root.selected ? 600 : 400, 16)
                lineHeight: 1.0
                wrapMode: Text.Wrap
            }
            Column {
                objectName: "countryItemTexts"
                visible: root.hasDescription
                x: 4
                width: parent.width - 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                PlainText {
                    objectName: "countryItemDescribedTitle"
                    width: parent.width
                    text: AppTexts.text(root.title, AppTexts.revision)
                    color: AppColors.text1
                    font: AppTypography.mainFont(600, 14)
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "countryItemDescription"
                    width: parent.width
                    text: root.hasDescription ? AppTexts.text(root.description, AppTexts.revision) : ""
                    color: AppColors.text1SemiTransparent
                    font: AppTypography.mainFont(400, 12)
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
            }
        }
        DataImage {
            objectName: "countryItemTrailing"
            visible: root.hasTrailingIcon
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            imageData: root.hasTrailingIcon ? root.trailingIcon : null
        }
    }
}
