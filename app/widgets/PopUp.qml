import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme.Accent
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The panel every pop-up shares: the round image badge, the title, an optional description and
// one to three option buttons, with the close control in the top end corner. It never dismisses
// itself: each decision goes to its callback (a function, or null), and the host removes it.
// An option without a callback of its own calls `closeAction`, and does nothing without one; a
// null `closeAction` hides the close control (as a TV layout always does).
//   PopUp {
//       title: AppTexts.resource("no_internet_title", [], AppTexts.revision)
//       description: AppTexts.resource("no_internet_description", [], AppTexts.revision)
//       primaryOption: AppTexts.resource("no_internet_retry_button", [], AppTexts.revision)
//       primaryAction: () => vm.retryConnectionCheck()
//       image: Images.vectorIcon("NoInternet")
//   }
// Titles and descriptions are plain text unless `textFormat` says otherwise (a styled text's
// HTML with Text.RichText).
// On a TV the primary option takes the focus when the pop-up opens, up and down move between
// the options shown, the select key (or Return, or Enter) presses the focused one, and a white
// ring shows which it is.
PopUpBg {
    id: root

    property string title
    // The body text, or null for none.
    property var description: null
    property string primaryOption: AppTexts.resource("action_continue", [], AppTexts.revision)
    // Labels, or null for no button.
    property var secondaryOption: null
    property Component secondaryOptionBadge: null
    property var tertiaryOption: null
    property var closeAction: null
    property var primaryAction: null
    property var secondaryAction: null
    property var tertiaryAction: null
    property var image: null
    // A colour, or null for the image's own colours.
    property var imageTint: AppColors.text1
    property int textFormat: Text.PlainText

    readonly property bool closeShown: root.present(closeAction) && !AppIdentity.isTv

    height: panelColumn.height

    function present(value) {
        return value !== null && value !== undefined
    }
    // An option's callback, else the close callback, else nothing.
    function run(action) {
        const chosen = present(action) ? action : closeAction
        if (present(chosen))
            chosen()
    }
    // A key press on a focused option: the select key, Return and Enter press it.
    function pressed(event, action) {
        const press = event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (press && !event.isAutoRepeat) {
            event.accepted = true
            run(action)
        }
    }

    CloseButton {
        objectName: "popUpClose"
        visible: root.closeShown
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        onClicked: root.run(root.closeAction)
    }
    Item {
        objectName: "popUpClosePlaceholder"
        visible: !root.closeShown
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        width: 16
        height: 16
    }

    Column {
        id: panelColumn
        objectName: "popUpContent"
        width: root.width

        PopUpImage {
            anchors.horizontalCenter: parent.horizontalCenter
            image: root.image
            tint: root.imageTint
        }
        Column {
            objectName: "popUpColumn"
            x: 24
            width: parent.width - 48
            topPadding: 24
            bottomPadding: 24

            PopUpTitle {
                objectName: "popUpTitle"
                text: root.title
                textFormat: root.textFormat
            }
            PopUpDescription {
                objectName: "popUpDescription"
                visible: root.present(root.description)
                width: parent.width
                text: visible ? root.description : ""
                textFormat: root.textFormat
            }
            PopUpPrimaryOption {
                id: primary
                objectName: "popUpPrimary"
                width: parent.width
                text: root.primaryOption
                TvFocus.tvFocusOrder: true
                TvFocus.down: secondary.visible ? secondary : (tertiary.visible ? tertiary : null)
                Keys.onPressed: (event) => root.pressed(event, root.primaryAction)
                onClicked: root.run(root.primaryAction)
            }
            PopUpSecondaryOption {
                id: secondary
                objectName: "popUpSecondary"
                visible: root.present(root.secondaryOption)
                width: parent.width
                text: visible ? root.secondaryOption : ""
                badge: root.secondaryOptionBadge
                TvFocus.tvFocusOrder: true
                TvFocus.up: primary
                TvFocus.down: tertiary.visible ? tertiary : null
                Keys.onPressed: (event) => root.pressed(event, root.secondaryAction)
                onClicked: root.run(root.secondaryAction)
            }
            PopUpTertiaryOption {
                id: tertiary
                objectName: "popUpTertiary"
                visible: root.present(root.tertiaryOption)
                width: parent.width
                text: visible ? root.tertiaryOption : ""
                TvFocus.tvFocusOrder: true
                TvFocus.up: secondary.visible ? secondary : primary
                Keys.onPressed: (event) => root.pressed(event, root.tertiaryAction)
                onClicked: root.run(root.tertiaryAction)
            }
        }
    }

    // On each option's button; declared here so that the buttons keep their labels.
    FocusRing { target: primary.bodyItem; shown: primary.activeFocus; cornerRadius: primary.cornerRadius }
    FocusRing { target: secondary.bodyItem; shown: secondary.activeFocus; cornerRadius: secondary.cornerRadius }
    FocusRing { target: tertiary.bodyItem; shown: tertiary.activeFocus; cornerRadius: tertiary.cornerRadius }

    component FocusRing: Rectangle {
        required property Item target
        property bool shown: false
        property real cornerRadius: 0
        objectName: "popUpFocusRing"
        parent: target
        anchors.fill: parent
        anchors.margins: -3
        z: 100
        visible: shown
        radius: cornerRadius + 3
        color: "transparent"
        border.color: AppColors.white
        border.width: 2
    }
}
