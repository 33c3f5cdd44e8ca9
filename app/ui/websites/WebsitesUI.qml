import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Websites
import Tanvex.Ui.Websites.Viewmodels

// The website shortcuts screen for `uiState`: the toolbar (its bars on bg2), then one list: the
// add field, the "Saved sites" caption and one row per saved site, keyed by its id, the first and
// last rows closing the group. Actions go to `vm` (the preview one does nothing).
//   WebsitesUI { anchors.fill: parent; uiState: vm.state; vm: vm }
AppVerticalLayout {
    id: root

    required property var uiState
    required property WebsitesVM vm

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2
    content: Component {
        ListView {
            id: list
            objectName: "websitesList"
            required property paddingValues innerPadding

            // The bars' heights as the list's own space, so that it starts under them and
            // scrolls beneath; until the user scrolls it stays at its start when they change.
            topMargin: innerPadding.top
            bottomMargin: innerPadding.bottom
            property bool userMoved: false
            onMovementStarted: userMoved = true
            onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
            onOriginYChanged: if (!userMoved) contentY = originY - topMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            model: WebsitesListModel {
                id: rows
                sites: root.uiState.websites
            }
            header: Column {
                id: head
                width: ListView.view ? ListView.view.width : 0

                // The add field is the list's first item: it is made while any of it is in the
                // list's view and dropped, with what it holds (open, the typed text), once it is
                // scrolled away. Its place keeps the last height it had.
                Item {
                    id: addPlace
                    readonly property bool inView: head.y + height > list.contentY
                                                   && head.y < list.contentY + list.height
                    property real lastHeight: 56
                    width: parent.width
                    height: addField.item ? addField.item.implicitHeight : lastHeight

                    Loader {
                        id: addField
                        width: parent.width
                        active: addPlace.inView
                        sourceComponent: AddNewWebsite {
                            objectName: "addNewWebsite"
                            width: addField.width
                            siteAdded: root.vm ? root.vm.siteAdded : null
                            onAdd: (url) => root.vm.add(url)
                            onImplicitHeightChanged: addPlace.lastHeight = implicitHeight
                            Component.onCompleted: addPlace.lastHeight = implicitHeight
                        }
                    }
                }
                SectionHeader {
                    objectName: "websitesSectionHeader"
                    width: parent.width
                    text: AppTexts.resource("websites_title", [], AppTexts.revision)
                }
            }
            delegate: WebsiteItemUI {
                required property int index
                required property string siteId
                objectName: "websiteRow_" + siteId
                width: ListView.view ? ListView.view.width : 0
                listIndex: index
                listCount: rows.count
                isFirst: index === 0
                isLast: index === rows.count - 1
                noOuterPadding: true
                onOpenRequested: (url) => root.vm.open(url)
                onEditRequested: (id, title, url) => root.vm.edit(id, title, url)
                onDeleteRequested: (id) => root.vm.deleteSite(id)
            }
        }
    }
}
