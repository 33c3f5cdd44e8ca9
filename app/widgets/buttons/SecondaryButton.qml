import QtQuick
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The outlined button: bg4 with a 1 dp bg3 outline, corners 0.2 x its height, a white label.
// With `text` and no children it shows that label (ButtonText, centred); children go in a row
// from the start edge. Disabled, the whole button fades to 30 % on a critically damped spring
// and taps are ignored.
//   SecondaryButton { width: parent.width; text: "Send email"; onClicked: vm.openEmailSupport() }
ButtonFrame {
    id: root

    property string text
    property buttonTextStyle textStyle: AppButtonsDefaults.defaultButtonTextStyle
    property alias buttonHeight: root.ownHeight
    property contentTransform transition: AppButtonsDefaults.transition
    property InteractionSource interactionSource: InteractionSource { }
    default property alias content: row.data
    readonly property bool labelled: row.children.length === 0
    readonly property real buttonOpacity: opacityValue.value

    signal clicked()

    contentWidth: row.implicitWidth

    SpringNumber {
        id: opacityValue
        spec: Easings.spring(1, 400)
        target: root.enabled ? 1 : 0.3
    }

    Item {
        objectName: "buttonLayer"
        anchors.fill: parent
        opacity: opacityValue.value

        AppBackground {
            objectName: "buttonBackground"
            anchors.fill: parent
            cornerRadius: root.cornerRadius
            fillColor: AppColors.bg4
            borderColor: AppColors.bg3
            borderWidth: 1
        }
        AppClickable {
            anchors.fill: parent
            clickEnabled: root.enabled
            color: AppColors.white
            cornerRadius: root.cornerRadius
            interactionSource: root.interactionSource
            onClicked: root.clicked()

            ButtonText {
                visible: root.labelled
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                transition: root.transition
                textStyle: root.textStyle
                textColor: AppColors.white
            }
            Row {
                id: row
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
