import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The text area of a box: the placeholder while the text is empty (fading in and out over
// 400 ms), the text input, and the trailing icon at the end.
Item {
    id: root

    property string valueText
    property var placeHolder: null
    property var trailingIcon: null
    property Item innerTextInput: null
    property real textSize: 16
    property Item trailingIconModifier: null
    // The icon at the end (a TV layout gives it the focus).
    readonly property Item trailingItem: icon

    readonly property bool placeholderShown: valueText.length === 0
                                            && placeHolder !== null && placeHolder !== undefined

    PlainText {
        objectName: "authInputPlaceholder"
        anchors.verticalCenter: parent.verticalCenter
        width: textArea.width
        visible: opacity > 0
        opacity: fade.value
        color: AppColors.text2
        font: AppTypography.mainFont(400, Density.sp(root.textSize))
        lineHeight: 1
        elide: Text.ElideRight
        text: root.placeHolder !== null && root.placeHolder !== undefined
              ? AppTexts.text(root.placeHolder, AppTexts.revision) : ""

        AnimatedNumber {
            id: fade
            spec: CupertinoTokens.iosTweenSpec(400)
            target: root.placeholderShown ? 1 : 0
        }
    }
    Item {
        id: textArea
        objectName: "authTextArea"
        width: parent.width - icon.width
        height: parent.height
        Component.onCompleted: place()
        function place() {
            if (root.innerTextInput !== null)
                root.innerTextInput.parent = textArea
        }
        Connections {
            target: root
            function onInnerTextInputChanged() { textArea.place() }
        }
    }
    TrailingIcon {
        id: icon
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        trailingIcon: root.trailingIcon
    }
}
