import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The count line over the devices: 14 dp semi-bold in text1 at 65 %, in the list's column (at
// most 500 dp wide, centred), 16 dp in from its sides and 12 dp above and below.
Item {
    id: root

    // A TextData, or null.
    property var text: null

    readonly property real columnWidth: {
        const fixed = SizeAdaptive.contentWidthWith(Qt.size(Window.width, Window.height), 0, 500)
        return fixed < 0 ? width : Math.min(fixed, width)
    }

    implicitHeight: label.height + 24

    PlainText {
        id: label
        objectName: "devicesHeaderText"
        x: Math.round((root.width - root.columnWidth) / 2) + 16
        y: 12
        width: root.columnWidth - 32
        text: root.text !== null ? AppTexts.text(root.text, AppTexts.revision) : ""
        color: AppColors.text1SemiTransparent
        font: AppTypography.mainFont(600, 14)
        wrapMode: Text.Wrap
    }
}
