import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Uikit

// The form's title line, when its state has one: the standard content width, 12 dp from the
// start and the top, in the title style.
Item {
    id: root

    required property var formState
    readonly property bool present: formState.title !== null && formState.title !== undefined

    visible: present
    height: present ? line.height : 0

    PlainText {
        id: line
        objectName: "authTitle"
        x: 16
        width: root.width - 32
        topPadding: 12
        leftPadding: 12
        wrapMode: Text.Wrap
        color: AppTypography.titleStyle.color
        font: AppTypography.titleStyle.applyTo(AppTypography.mainFont())
        text: root.present ? AppTexts.text(root.formState.title, AppTexts.revision) : ""
    }
}
