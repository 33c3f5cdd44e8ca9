import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Ui.Faq

// The FAQ's scaffold (its bars tinted bg2, the divider under the toolbar always shown) and one
// grouped list of the questions. A question whose title has no text in the language shown is
// left out. Whether each row is open is kept here by its position in the list, so a row that
// scrolls away and back stays as it was; a new screen starts with every row closed.
//   FaqUI { uiState: vm.state; sendAction: action => vm.send(action) }
AppVerticalLayout {
    id: root

    // A faqState value, or null.
    property var uiState: null
    // function(FaqAction)
    property var sendAction: function (action) {}
    // Position -> true for the open rows.
    property var openFlags: ({})
    readonly property var shownItems: {
        const revision = AppTexts.revision
        const items = uiState ? uiState.items : []
        return items.filter(item => AppTexts.text(item.title, revision) !== "")
    }

    function toggle(position) {
        const flags = Object.assign({}, openFlags)
        flags[position] = !(flags[position] === true)
        openFlags = flags
    }

    toolbarState: uiState ? uiState.toolbar : null
    barColor: AppColors.bg2
    withTopDivider: true
    content: Component {
        ListView {
            id: list
            objectName: "faqList"
            required property paddingValues innerPadding
            // The bars' heights as the list's own space: it starts under them and scrolls
            // beneath. They are measured after the list is made, so until the user scrolls it
            // is kept at its start when they change.
            topMargin: innerPadding.top
            bottomMargin: innerPadding.bottom + 16
            property bool userMoved: false
            onMovementStarted: userMoved = true
            onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
            onOriginYChanged: if (!userMoved) contentY = originY - topMargin
            boundsBehavior: Flickable.StopAtBounds
            model: root.shownItems
            delegate: FaqItemUI {
                required property var modelData
                required property int index
                width: ListView.view.width
                item: modelData
                isFirst: index === 0
                isLast: index + 1 === root.shownItems.length
                open: root.openFlags[index] === true
                sendAction: root.sendAction
                onToggled: root.toggle(index)
            }
        }
    }
}
