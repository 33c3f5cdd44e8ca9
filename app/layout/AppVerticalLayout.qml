import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Widgets.Toolbar
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The frame of a full screen: the toolbar (plus `topExtraContent`) at the top, the content, and
// a bottom bar. The content covers the whole layout and passes under both bars, which draw over
// it in `barColor` at full opacity; it is told their heights as `innerPadding`.
//
// Full form, the content lays itself out:
//   AppVerticalLayout {
//       toolbarState: vm.state.toolbar
//       content: Component { ListView { required property paddingValues innerPadding
//                                       topMargin: innerPadding.top; bottomMargin: innerPadding.bottom } }
//   }
// Simple form, plain children in a scrolling column (centred), below the top bar and above the
// bottom bar; the divider under the top bar shows while the column can scroll unless
// `withTopDivider` says otherwise:
//   AppVerticalLayout { toolbarState: vm.state.toolbar; Text { text: "..." } PrimaryButton { ... } }
// `toolbarUI`, `topExtraContent` and `bottomBar` are components; the toolbar one gets the state
// as `toolbarState`, the bottom one the blur state as `blurState`. The default bottom bar is
// as tall as the system's bottom insets: none on the desktop.
Item {
    id: root

    property var toolbarState: null
    property color backgroundColor: AppColors.bg1
    property color barColor: AppColors.bg1
    // Carried to the bars; the tint alone is painted (no blur).
    property var blurState: null
    property Component toolbarUI: defaultToolbar
    property Component topExtraContent: null
    // true or false; left undefined, the simple form shows it while its column can scroll and
    // the full form never does.
    property var withTopDivider: undefined
    property Component bottomBar: null
    property Component content: null
    default property alias columnContent: column.data

    readonly property bool simpleForm: content === null
    readonly property paddingValues innerPadding: Padding.values(0, topBar.height, 0, bottomSlot.height)
    readonly property bool dividerShown: withTopDivider === true
                                         || (withTopDivider === undefined && simpleForm && scroller.canScroll)
    readonly property Item contentItem: simpleForm ? scroller : internal.content
    readonly property Item topBarItem: topBar
    readonly property Item bottomBarItem: bottomSlot
    readonly property Flickable scrollingColumn: scroller
    // The system's bottom insets (navigation bar, on-screen keyboard): none on the desktop.
    readonly property real bottomInset: 0

    Component {
        id: defaultToolbar
        ToolbarUI { }
    }

    Rectangle {
        objectName: "layoutBackground"
        anchors.fill: parent
        color: root.backgroundColor
    }

    QtObject {
        id: internal
        property Item toolbar: null
        property Item extra: null
        property Item bottom: null
        property Item content: null
        property bool completed: false

        // Centres every child of a column across it.
        function centre(column) {
            for (let i = 0; i < column.children.length; ++i) {
                const child = column.children[i]
                child.x = Qt.binding(() => Math.round((column.width - child.width) / 2))
            }
        }
        function replace(old, component, parent, props) {
            if (old !== null) {
                old.parent = null // out of the layout now; deleted later
                old.destroy()
            }
            return component !== null ? component.createObject(parent, props) : null
        }
        function makeToolbar() {
            toolbar = replace(toolbar, root.toolbarUI, topColumn, { toolbarState: root.toolbarState })
            if (toolbar !== null) {
                toolbar.toolbarState = Qt.binding(() => root.toolbarState)
                if (root.toolbarUI === defaultToolbar) // the toolbar spans the layout
                    toolbar.width = Qt.binding(() => root.width)
            }
        }
        function makeExtra() {
            extra = replace(extra, root.topExtraContent, topColumn, {})
        }
        function makeBottom() {
            bottom = replace(bottom, root.bottomBar, bottomSlot, { blurState: root.blurState })
        }
        function makeContent() {
            content = replace(content, root.content, contentSlot, { innerPadding: root.innerPadding })
            if (content !== null) {
                content.innerPadding = Qt.binding(() => root.innerPadding)
                content.width = Qt.binding(() => contentSlot.width)
                content.height = Qt.binding(() => contentSlot.height)
            }
        }
    }

    Component.onCompleted: {
        internal.completed = true
        internal.makeToolbar()
        internal.makeExtra()
        internal.makeBottom()
        internal.makeContent()
    }
    onToolbarUIChanged: if (internal.completed) internal.makeToolbar()
    onTopExtraContentChanged: if (internal.completed) internal.makeExtra()
    onBottomBarChanged: if (internal.completed) internal.makeBottom()
    onContentChanged: if (internal.completed) internal.makeContent()

    // Content: drawn first, under the bars.
    Item {
        id: contentSlot
        objectName: "layoutContent"
        readonly property int entry: AppVerticalLayoutEntry.Content
        anchors.fill: parent
        z: 0

        Flickable {
            id: scroller
            objectName: "layoutColumn"
            readonly property bool canScroll: contentHeight > height
            visible: root.simpleForm
            anchors.fill: parent
            contentWidth: width
            contentHeight: topBar.height + column.height + bottomSlot.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                y: topBar.height
                width: scroller.width
                // Children centred across the column.
                onChildrenChanged: internal.centre(column)
            }
        }
    }

    // Top bar: the toolbar, then the extra content, on the bar colour; centred when narrower.
    Item {
        id: topBar
        objectName: "layoutTopBar"
        readonly property int entry: AppVerticalLayoutEntry.Top
        z: 1
        width: topColumn.width
        height: topColumn.height
        x: Math.floor((root.width - width) * 0.5 + 0.5)

        HazeEffect {
            anchors.fill: parent
            tint: root.barColor
        }
        Column {
            id: topColumn
            onChildrenChanged: internal.centre(topColumn)
        }
        Rectangle {
            objectName: "layoutDivider"
            visible: root.dividerShown
            y: parent.height
            width: parent.width
            height: 1.33
            color: AppColors.divider
        }
    }

    // Bottom bar: the caller's, or the system's bottom insets painted in the bar colour.
    Item {
        id: bottomSlot
        objectName: "layoutBottomBar"
        readonly property int entry: AppVerticalLayoutEntry.Bottom
        z: 1
        width: internal.bottom !== null ? internal.bottom.width : root.width
        height: internal.bottom !== null ? internal.bottom.height : root.bottomInset
        x: Math.floor((root.width - width) * 0.5 + 0.5)
        y: root.height - height

        HazeEffect {
            anchors.fill: parent
            visible: internal.bottom === null
            tint: root.barColor
        }
    }
}
