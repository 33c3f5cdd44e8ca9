import QtQuick
import Tanvex.App.Texts
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Account.Account.Components
import Tanvex.Ui.Websites

// The first row of the websites list, on black: "Add new website" with the add icon. A click
// opens it in place: the label cross-fades (300 ms) into an address field that shows
// "https://" with the cursor after it and has the focus, and the save and close buttons fade in.
// Save (or the field's keyboard action) hands the text as it stands to `add` and leaves the row
// open; close shuts it (the text is replaced by the prefix at the next opening). Each
// notification of `siteAdded` (an event source for EventsCollector: the view model's
// `siteAdded`) shuts it.
//   AddNewWebsite { width: list.width; siteAdded: vm.siteAdded; onAdd: (url) => vm.add(url) }
AppItemOptionBackground {
    id: root

    property QtObject siteAdded: null
    property bool expanded: false
    property textFieldValue fieldValue: WebsiteFields.initialWebsiteFieldValue
    readonly property Item field: internal.field

    signal add(string url)

    // Save and the keyboard action: the text as it stands, however it looks.
    function submit() {
        root.add(root.fieldValue.text)
    }

    isFirst: true
    isLast: true
    inSection: false
    flexibleHeight: true
    rowColor: AppColors.black

    QtObject {
        id: internal
        property Item field: null
    }

    EventsCollector {
        source: root.siteAdded
        onReceived: root.expanded = false
    }

    AppClickable {
        objectName: "addWebsiteClickable"
        anchors.fill: parent
        implicitHeight: Math.max(56, contentArea.height)
        clickEnabled: !root.expanded
        showFeedback: !root.expanded
        color: AppColors.white
        cornerRadii: root.cornerRadii
        onClicked: root.expanded = true

        Item {
            id: content
            x: 16
            width: Math.max(0, parent.width - 16 - 8)
            height: parent.height

            Item {
                objectName: "addWebsiteIcon"
                y: Math.round((content.height - height) / 2)
                width: 32
                height: 32

                DataImage {
                    anchors.fill: parent
                    imageData: Images.vectorIcon("Add")
                    contentScale: DataImage.Crop
                    horizontalBias: 0
                    verticalBias: 0
                    clipToCircle: true
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 1
                    border.color: AppColors.bg3
                    antialiasing: true
                }
            }
            Item {
                id: contentArea
                objectName: "addWebsiteContent"
                x: 44
                y: Math.round((content.height - height) / 2)
                width: Math.max(0, content.width - 44 - (buttons.visible ? 12 + buttons.width : 0))
                height: switcher.height + 24

                AnimatedContent {
                    id: switcher
                    y: 12
                    width: parent.width
                    height: implicitHeight
                    targetState: root.expanded
                    contentTransform: Transitions.crossFadeTransition(300)
                    delegate: Component {
                        Loader {
                            required property var contentState
                            width: parent ? parent.width : 0
                            sourceComponent: contentState ? input : label
                        }
                    }
                }
            }
            Row {
                id: buttons
                objectName: "addWebsiteButtons"
                x: contentArea.x + contentArea.width + 12
                y: Math.round((content.height - height) / 2)
                opacity: fade.value
                visible: root.expanded || fade.value > 0
                enabled: root.expanded

                SpringNumber {
                    id: fade
                    spec: Easings.spring(1, 400)
                    target: root.expanded ? 1 : 0
                }
                IconButton {
                    objectName: "addWebsiteSave"
                    iconKey: "Save"
                    onClicked: root.submit()
                }
                IconButton {
                    objectName: "addWebsiteClose"
                    iconKey: "Close"
                    onClicked: root.expanded = false
                }
            }
        }
    }

    Component {
        id: label
        Item {
            width: parent ? parent.width : 0
            implicitHeight: labelText.implicitHeight

            Text {
                id: labelText
                objectName: "addWebsiteLabel"
                width: parent.width
                text: AppTexts.resource("add_new_website", [], AppTexts.revision)
                color: AppColors.text1
                font.pixelSize: 16
                font.weight: 600
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
                elide: Text.ElideRight
            }
        }
    }
    Component {
        id: input
        AppBasicTextField {
            id: field
            objectName: "addWebsiteField"
            width: parent ? parent.width : 0
            value: root.fieldValue
            onValueChange: (v) => root.fieldValue = v
            onImeActionPerformed: root.submit()
            // Each opening starts from the prefix, with the focus in the field.
            Component.onCompleted: {
                root.fieldValue = WebsiteFields.initialWebsiteFieldValue
                internal.field = field
                field.requestFocus()
            }
            Component.onDestruction: {
                if (internal.field === field)
                    internal.field = null
            }
        }
    }
}
