import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Tabs
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The tab row: equally wide tabs 42 dp high over a 1 dp grey4 line, with a 50 x 3 dp bar (top
// corners rounded) 1.5 dp above the bottom under the first selected tab, in its tint. A
// selected tab's label is semi-bold in its tint, the others normal in text2; an image follows
// the label 8 dp after it. The row keeps no selection: a click reports the tab (tabClick, or
// disabledTabClick for a tab that is not enabled) and the screen hands in a new list. Without a
// selected tab there is no bar.
//   AndroidAppTabs { width: parent.width; tabs: vm.state.tabs; onTabClick: (tab) => vm.selectTab(tab.type) }
Item {
    id: root

    property var tabs: []
    readonly property int selectedIndex: Tabs.selectedIndex(tabs)
    readonly property int count: tabs ? tabs.length : 0
    readonly property real cellWidth: count > 0 ? width / count : 0
    readonly property color indicatorColor: indicatorTint.value

    signal tabClick(var tab)
    signal disabledTabClick(var tab)

    function registerContent(index, row) {
        internal.contents[index] = row
    }
    // A click on a tab goes by its latest `enabled`.
    function clicked(tab) {
        if (tab.enabled)
            tabClick(tab)
        else
            disabledTabClick(tab)
    }

    // The cell of the tab at `index`, and the row of its label and image (for screens that point
    // at a tab); null outside the list.
    function tabAt(index) {
        return cells.itemAt(index)
    }
    function tabContentAt(index) {
        return cells.itemAt(index) ? internal.contents[index] : null
    }

    QtObject {
        id: internal
        // The label rows of the cells, by index.
        property var contents: []
        readonly property var noTab: ({ selected: false, enabled: false, tint: AppColors.text2, text: "",
                                         image: null, imageSize: 0 })
    }

    implicitHeight: 42

    SpringColor {
        id: indicatorTint
        spec: Easings.spring(1, 1500, 0)
        target: root.selectedIndex >= 0 ? root.tabs[root.selectedIndex].tint : AppColors.accent1
    }
    AnimatedNumber {
        id: indicatorX
        spec: Easings.tween(250, Easings.fastOutSlowIn)
        target: root.selectedIndex >= 0 ? root.selectedIndex * root.cellWidth : 0
    }

    Rectangle {
        objectName: "tabsDivider"
        y: root.height - 1
        width: root.width
        height: 1
        color: AppColors.grey4
    }

    Repeater {
        id: cells
        // By count, so that a cell stays while its tab changes and its springs run from where
        // they are.
        model: root.count

        Item {
            id: cell
            required property int index
            // A cell that outlives a shorter list until the repeater drops it draws no tab.
            readonly property var tab: index < root.count ? root.tabs[index] : internal.noTab
            readonly property bool selected: tab.selected
            Component.onCompleted: root.registerContent(index, contentRow)
            objectName: "tab" + index
            x: index * root.cellWidth
            width: root.cellWidth
            height: 42

            SpringNumber {
                id: weight
                spec: Easings.spring(1, 1500, 1)
                target: cell.selected ? 600 : 400
            }
            SpringColor {
                id: contentColor
                spec: Easings.spring(1, 400)
                target: cell.selected ? cell.tab.tint : AppColors.text2
            }
            AppClickable {
                anchors.fill: parent
                onClicked: root.clicked(cell.tab)

                Row {
                    id: contentRow
                    objectName: "tabContent"
                    anchors.centerIn: parent
                    height: 42
                    spacing: 8

                    Text {
                        objectName: "tabLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppTexts.text(cell.tab.text, AppTexts.revision)
                        color: contentColor.value
                        font.family: AppTypography.mainFamily
                        font.pixelSize: 14
                        // The spring moves between 400 and 600; before it has its first target it
                        // reads 0, which is no weight.
                        font.weight: Math.max(Font.Normal, Math.round(weight.value))
                    }
                    DataImage {
                        objectName: "tabImage"
                        readonly property bool present: cell.tab.image !== null && cell.tab.image !== undefined
                        visible: present
                        anchors.verticalCenter: parent.verticalCenter
                        width: present ? cell.tab.imageSize : 0
                        height: width
                        imageData: present ? cell.tab.image : null
                    }
                }
            }
        }
    }

    Item {
        objectName: "tabsIndicator"
        visible: root.selectedIndex >= 0
        x: indicatorX.value
        y: root.height - 1.5 - 3
        width: root.cellWidth
        height: 3

        RoundedRect {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 3
            topLeftRadius: 3
            topRightRadius: 3
            color: indicatorTint.value
        }
    }
}
