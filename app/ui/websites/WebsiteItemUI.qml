import QtQuick
import Tanvex.App.Texts
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components
import Tanvex.Ui.Websites

// One saved site in the websites list: its head (icon and short name) and the delete, edit and
// open buttons; a click elsewhere on the row opens the site. Edit turns the row in place into
// the edit form with save and close: the icon and the name glide to their places in the form
// (and back) while the rest cross-fades over 800 ms, and the row grows with the form. The row
// keeps its edit flag and the two texts for as long as it is in the list: they start as the
// item's title and address and are not taken from the item again, so close keeps what was typed.
// Save (or the keyboard action in the address field, which first takes the focus away) sends the
// texts as typed and leaves edit mode 50 ms later. In a ListView it fades in when added, fades
// out when removed and moves to a new place on a spring.
//   WebsiteItemUI { width: list.width; isFirst: true; isLast: false; item: row
//       onOpenRequested: (url) => vm.open(url); onEditRequested: (id, title, url) => vm.edit(id, title, url)
//       onDeleteRequested: (id) => vm.deleteSite(id) }
AppItemOptionBackground {
    id: root

    // The WebsitesItem.
    required property var item
    property bool noOuterPadding: true
    // Where the row stands in its list and how many rows the list has (-1 and 0 outside one).
    property int listIndex: -1
    property int listCount: 0
    property bool editing: false
    property textFieldValue titleValue
    property textFieldValue urlValue
    readonly property Item contentSwitch: switcher
    readonly property Item sharedScope: shared
    readonly property Item trailingOptions: options

    signal openRequested(string url)
    signal editRequested(string id, string title, string url)
    signal deleteRequested(string id)

    // Sends the texts as they stand; edit mode ends 50 ms later.
    function save() {
        root.editRequested(root.item.id, root.titleValue.text, root.urlValue.text)
        tasks.runAfter(50, () => root.editing = false)
    }
    // The address field's keyboard action: the focus leaves the field, then as save.
    function done() {
        const focused = root.Window.window ? root.Window.window.activeFocusItem : null
        if (focused)
            focused.focus = false
        save()
    }

    inSection: noOuterPadding
    flexibleHeight: true
    opacity: appearance.value
    transform: Translate {
        y: internal.placing ? placement.value - root.y : 0
    }

    Component.onCompleted: {
        titleValue = WebsiteFields.atEnd(AppTexts.text(root.item.title, AppTexts.revision))
        urlValue = WebsiteFields.atEnd(root.item.url)
        appearance.snapTo(1)
        internal.lastY = y
    }

    TaskScope {
        id: tasks
    }

    // Place in the list: fade in when added, out when removed; when the list's rows change, the
    // row springs from where it was drawn to its new place (a row above growing moves it at once).
    QtObject {
        id: internal
        readonly property var spring: Easings.spring(1, 1500, 0.01)
        readonly property var placeSpring: Easings.spring(1, 1500, 0.5)
        property real lastY: 0
        property bool rowsChanged: false
        property bool placing: false
        property bool removing: false
    }
    onListIndexChanged: internal.rowsChanged = true
    onListCountChanged: internal.rowsChanged = true
    Connections {
        target: root.Window.window
        function onFrameSwapped() {
            internal.rowsChanged = false
        }
    }
    AnimatedLevel {
        id: appearance
        onRunningChanged: {
            if (!running && internal.removing)
                root.ListView.delayRemove = false
        }
    }
    AnimatedLevel {
        id: placement
        onRunningChanged: {
            if (!running)
                internal.placing = false
        }
    }
    onYChanged: {
        if (internal.rowsChanged && !internal.placing) {
            placement.snapTo(internal.lastY)
            internal.placing = true
        }
        internal.rowsChanged = false
        if (internal.placing)
            placement.animateTo(y, internal.placeSpring)
        internal.lastY = y
    }
    ListView.onAdd: {
        appearance.snapTo(0)
        appearance.animateTo(1, internal.spring)
    }
    ListView.onRemove: {
        internal.removing = true
        root.ListView.delayRemove = true
        appearance.animateTo(0, internal.spring)
    }

    AppClickable {
        objectName: "websiteRowClickable"
        anchors.fill: parent
        implicitHeight: Math.max(56, switcher.height)
        clickEnabled: !root.editing
        showFeedback: !root.editing
        color: AppColors.white
        onClicked: root.openRequested(root.item.url)

        Item {
            id: content
            x: 16
            width: Math.max(0, parent.width - 16 - 8)
            height: parent.height

            Item {
                id: area
                objectName: "websiteRowContent"
                width: Math.max(0, content.width - 12 - options.width)
                height: switcher.height

                AnimatedContent {
                    id: switcher
                    objectName: "websiteRowSwitch"
                    width: parent.width
                    height: implicitHeight
                    targetState: root.editing
                    contentTransform: Transitions.crossFadeTransition(800)
                    delegate: Component {
                        Loader {
                            required property var contentState
                            width: parent ? parent.width : 0
                            sourceComponent: contentState ? editForm : header
                        }
                    }
                }
                SharedTransitionScope {
                    id: shared
                    objectName: "websiteRowShared"
                    anchors.fill: switcher
                    clip: true
                }
            }
            TrailingOptions {
                id: options
                objectName: "trailingOptions"
                x: area.width + 12
                editing: root.editing
                onSave: root.save()
                onCancel: root.editing = false
                onEdit: root.editing = true
                onOpen: root.openRequested(root.item.url)
                onRemove: root.deleteRequested(root.item.id)
            }
        }
    }

    Component {
        id: header
        StaticWebsiteHeaderContent {
            objectName: "websiteHeader"
            width: parent ? parent.width : 0
            item: root.item
            sharedScope: shared
        }
    }
    Component {
        id: editForm
        EditModeContent {
            objectName: "websiteEditForm"
            width: parent ? parent.width : 0
            icon: root.item.icon
            titleValue: root.titleValue
            urlValue: root.urlValue
            sharedScope: shared
            onTitleValueChange: (v) => root.titleValue = v
            onUrlValueChange: (v) => root.urlValue = v
            onDone: root.done()
        }
    }
}
