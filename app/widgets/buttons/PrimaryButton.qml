import QtQuick
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The main call-to-action button: a rounded rectangle (corners 0.2 x its height) in
// `backgroundColor`, its content centred. With `text` and no children it shows that label
// (ButtonText); children are shown instead as the content, in a centred row. Disabled, the fill
// turns to `disabledBackgroundColor` and the content to half opacity, both on a critically
// damped spring, and taps are ignored. `withShadow` adds the accent glow while enabled.
//   PrimaryButton { width: parent.width; text: "Connect"; onClicked: vm.connect() }
// With `modifier` left as AppButtonsDefaults.defaultButtonModifier it is 48 dp high, 16 dp
// above the bottom and 16 dp inside the sides; another modifier gives `buttonHeight` (52 dp)
// unless it fixes a height.
ButtonFrame {
    id: root

    property string text
    property buttonTextStyle textStyle: AppButtonsDefaults.defaultButtonTextStyle
    property color textColor: AppColors.white
    property color backgroundColor: AppColors.accent1
    property color disabledBackgroundColor: "#FF66322C"
    property color indicationColor: AppColors.white
    property bool withShadow: false
    property alias buttonHeight: root.ownHeight
    property contentTransform transition: AppButtonsDefaults.transition
    property InteractionSource interactionSource: InteractionSource { }
    default property alias content: row.data
    readonly property bool labelled: row.children.length === 0
    readonly property color fillColor: fill.value
    readonly property real contentOpacity: opacityValue.value

    signal clicked()

    contentWidth: row.implicitWidth

    SpringNumber {
        id: opacityValue
        spec: Easings.spring(1, 400)
        target: root.enabled ? 1 : 0.5
    }
    SpringColor {
        id: fill
        spec: Easings.spring(1, 400)
        target: root.enabled ? root.backgroundColor : root.disabledBackgroundColor
    }

    Item {
        anchors.fill: parent

        AppShadow {
            objectName: "buttonShadow"
            visible: root.withShadow && root.enabled
            cornerRadius: 16
            blurRadius: 4
            alpha: 0.25 * opacityValue.value
        }
        AppBackground {
            objectName: "buttonBackground"
            anchors.fill: parent
            cornerRadius: root.cornerRadius
            fillColor: fill.value
        }
        AppClickable {
            anchors.fill: parent
            clickEnabled: root.enabled
            color: root.indicationColor
            cornerRadius: root.cornerRadius
            interactionSource: root.interactionSource
            onClicked: root.clicked()

            Item {
                objectName: "buttonContent"
                anchors.fill: parent
                opacity: opacityValue.value

                ButtonText {
                    visible: root.labelled
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.text
                    transition: root.transition
                    textStyle: root.textStyle
                    textColor: root.textColor
                }
                Row {
                    id: row
                    anchors.centerIn: parent
                }
            }
        }
    }
}
