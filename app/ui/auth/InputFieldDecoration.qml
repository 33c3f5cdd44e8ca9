import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The field's column, 4 dp apart: the label (when there is a hint), the box, the error line.
// Presses of the secondary mouse button inside it go nowhere. The border is the error colour
// while there is an error, white while the input has the focus, else none (bg4, thinner).
Item {
    id: root

    property var hint: null
    property var placeHolder: null
    property var error: null
    property var trailingIcon: null
    property bool focused: false
    property string valueText
    property Item innerTextInput: null
    property real textSize: 16
    property Component bodyReplacement: null
    property Component leadingContent: null
    // Placed at the end of the text area; the field's own icon by default.
    property Item trailingIconItem: null

    readonly property bool hasError: error !== null && error !== undefined
    // A colour, or null for none.
    readonly property var borderColor: hasError ? AppColors.error : (focused ? AppColors.white : null)
    readonly property alias box: box
    // The trailing icon's item, which a TV layout moves the focus to.
    readonly property Item trailingItem: box.trailingItem

    implicitWidth: 300
    implicitHeight: column.height

    Column {
        id: column
        width: root.width
        spacing: 4

        PlainText {
            objectName: "authInputLabel"
            visible: root.hint !== null && root.hint !== undefined
            leftPadding: 12
            width: parent.width
            color: AppColors.text1
            font: AppTypography.mainFont(400, Density.sp(12))
            text: visible ? AppTexts.text(root.hint, AppTexts.revision) : ""
        }
        TextFieldBox {
            id: box
            width: parent.width
            valueText: root.valueText
            placeHolder: root.placeHolder
            trailingIcon: root.trailingIcon
            borderColor: root.borderColor
            innerTextInput: root.innerTextInput
            textSize: root.textSize
            leadingContent: root.leadingContent
            bodyReplacement: root.bodyReplacement
        }
        ErrorText {
            width: parent.width
            error: root.error
            textSize: root.textSize
        }
    }

    ConsumeRightClick { }
}
