import QtQuick
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The text button: at rest only its label; while pressed a #FF29282D rounded highlight fades in
// to 70 % behind it and the label turns to the accent colour. With `text` and no children it
// shows that label (white, bg3 when disabled); children go in a centred row. Disabled, the
// whole button fades to 30 % and taps are ignored. Its height is the modifier's, else its
// content's. It never takes the TV focus.
//   TertiaryButton { width: parent.width; text: "Later"; onClicked: vm.later() }
ButtonFrame {
    id: root

    property string text
    property buttonTextStyle textStyle: AppButtonsDefaults.defaultButtonTextStyle
    property contentTransform transition: AppButtonsDefaults.transition
    property InteractionSource interactionSource: InteractionSource { }
    default property alias content: row.data
    readonly property bool labelled: row.children.length === 0
    readonly property bool pressed: interactionSource.pressed
    readonly property real buttonOpacity: opacityValue.value
    readonly property real highlight: highlightValue.value
    readonly property color labelColor: labelColorValue.value

    signal clicked()

    contentWidth: labelled ? label.implicitWidth : row.implicitWidth
    ownHeight: labelled ? label.height : row.implicitHeight

    SpringNumber {
        id: opacityValue
        spec: Easings.spring(1, 400)
        target: root.enabled ? 1 : 0.3
    }
    SpringNumber {
        id: highlightValue
        spec: Easings.spring(1, 400)
        target: root.pressed ? 0.7 : 0
    }
    SpringColor {
        id: labelColorValue
        spec: Easings.spring(1, 400)
        target: root.pressed ? AppColors.accent1 : (root.enabled ? AppColors.white : AppColors.bg3)
    }

    Item {
        objectName: "buttonLayer"
        anchors.fill: parent
        opacity: opacityValue.value

        AppClickable {
            anchors.fill: parent
            clickEnabled: root.enabled
            interactionSource: root.interactionSource
            onClicked: root.clicked()

            AppBackground {
                objectName: "buttonBackground"
                anchors.fill: parent
                cornerRadius: root.cornerRadius
                fillColor: "#FF29282D"
                fillAlpha: highlightValue.value
            }
            ButtonText {
                id: label
                visible: root.labelled
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                transition: root.transition
                textStyle: root.textStyle
                textColor: labelColorValue.value
            }
            Row {
                id: row
                anchors.centerIn: parent
            }
        }
    }
}
