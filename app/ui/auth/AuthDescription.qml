import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Uikit

// The form's description line, when its state has one: the standard content width, 16 dp from
// the start and 8 dp from the top, in the description style.
Item {
    id: root

    required property var formState
    readonly property bool present: formState.description !== null && formState.description !== undefined

    visible: present
    height: present ? line.height : 0

    PlainText {
        id: line
        objectName: "authDescription"
        x: 16
        width: root.width - 32
        topPadding: 8
        leftPadding: 16
        wrapMode: Text.Wrap
        color: AppTypography.descriptionStyle.color
        font: AppTypography.descriptionStyle.applyTo(AppTypography.mainFont())
        text: root.present ? AppTexts.text(root.formState.description, AppTexts.revision) : ""
    }
}
