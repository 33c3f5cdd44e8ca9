import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Tabs
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Tv
import "TvKeys.js" as TvKeys
import Tanvex.Presentation.Uikit

// The TV server list of both server screens, on bg1 between 48 dp at the top and the bottom: the
// title, the tab row (when there are at least two tabs) and a 620 dp list of the optimal row (a
// group of its own, when given) and the rows. Down from a tab reaches the first row, up from the
// first row the selected tab; the first tab, or without a tab row the first row, takes the
// initial focus. Up and down between the rows are the list's own.
//   TVServersList { anchors.fill: parent; title: uiState.toolbar.title; tabs: uiState.tabs
//                   items: uiState.general; onItemClick: (item) => vm.selectCountry(item) }
FocusScope {
    id: root

    // A TextData, or null for none.
    property var title: null
    // TabInfo values, or null for none.
    property var tabs: null
    // A ServerOptionItem, or null for none.
    property var optimalItem: null
    // ServerOptionItem values.
    property var items: []

    signal tabClick(var type)
    signal optimalClick()
    signal itemClick(var item)

    readonly property bool tabRowShown: tabs !== null && tabs !== undefined && tabs.length >= 2
    readonly property bool hasOptimal: optimalItem !== null && optimalItem !== undefined
    readonly property bool hasTitle: title !== null && title !== undefined
    readonly property int selectedTab: tabs !== null && tabs !== undefined ? Tabs.selectedIndex(tabs) : -1
    // The first row of the list (the optimal row when there is one); null while it has none.
    property Item firstRow: null

    Rectangle {
        anchors.fill: parent
        color: AppColors.bg1
    }
    Column {
        id: column
        anchors.fill: parent
        topPadding: 48
        bottomPadding: 48

        PlainText {
            id: titleText
            objectName: "tvServersTitle"
            visible: root.hasTitle
            width: parent.width
            bottomPadding: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTypography.titleStyle.color
            font: AppTypography.titleStyle.applyTo(AppTypography.mainFont())
            text: root.hasTitle ? AppTexts.text(root.title, AppTexts.revision) : ""
        }
        ServerTabs {
            id: tabRow
            objectName: "tvServerTabs"
            visible: root.tabRowShown
            width: 620
            anchors.horizontalCenter: parent.horizontalCenter
            tabs: root.tabRowShown ? root.tabs : []
            listTarget: root.firstRow
            initialFocus: root.tabRowShown
            onTabClick: (type) => root.tabClick(type)
        }
        ListView {
            id: list
            objectName: "tvServersList"
            // 8 dp wider on each side than the rows so that the focus ring shows.
            width: 620 + 16
            leftMargin: 8
            rightMargin: 8
            height: column.height - column.topPadding - column.bottomPadding
                    - (titleText.visible ? titleText.height : 0) - (tabRow.visible ? tabRow.height : 0)
            anchors.horizontalCenter: parent.horizontalCenter
            topMargin: 16
            bottomMargin: 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // By count, so that a row (with its focus) stays while its values change.
            model: (root.hasOptimal ? 1 : 0) + root.items.length

            delegate: ServerOptionItemUI {
                id: row
                required property int index
                readonly property bool optimal: root.hasOptimal && index === 0
                readonly property int itemIndex: root.hasOptimal ? index - 1 : index

                objectName: optimal ? "tvOptimalRow" : "tvServerRow" + itemIndex
                width: 620
                item: optimal ? root.optimalItem : root.items[itemIndex]
                isFirst: optimal || itemIndex === 0
                isLast: optimal || itemIndex === root.items.length - 1
                // The first row: up to the selected tab, and the initial focus without a tab row.
                TvFocus.tvFocusOrder: index === 0
                TvFocus.up: index === 0 && root.tabRowShown ? tabRow.buttons[root.selectedTab] ?? null : null
                TvFocus.tvInitialFocus: index === 0 && !root.tabRowShown
                Component.onCompleted: if (index === 0) root.firstRow = row
                Component.onDestruction: if (root.firstRow === row) root.firstRow = null
                // The list's own moves go on from the row that has the focus.
                onActiveFocusChanged: if (activeFocus) ListView.view.currentIndex = index
                Keys.onPressed: (event) => {
                    if (TvKeys.isPress(event)) {
                        event.accepted = true
                        row.clicked()
                    }
                }
                onClicked: {
                    if (row.optimal)
                        root.optimalClick()
                    else
                        root.itemClick(root.items[row.itemIndex])
                }

                TvFocusRing {
                    target: row
                    shown: row.activeFocus
                    cornerRadius: 12
                }
            }
        }
    }
}
