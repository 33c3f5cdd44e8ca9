import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The info line over the devices: the Info icon (18 dp) and the text (12 dp) in text1 at 65 %,
// 8 dp apart and top-aligned, in the list's column with the count line's padding.
Item {
    id: root

    // A TextData, or null.
    property var text: null

    readonly property real columnWidth: {
        const fixed = SizeAdaptive.contentWidthWith(Qt.size(Window.width, Window.height), 0, 500)
        return fixed < 0 ? width : Math.min(fixed, width)
    }

    implicitHeight: Math.max(icon.height, label.height) + 24

    DataImage {
        id: icon
        objectName: "devicesInfoIcon"
        x: Math.round((root.width - root.columnWidth) / 2) + 16
        y: 12
        width: 18
        height: 18
        imageData: Images.vectorIcon("Info")
        tint: AppColors.text1SemiTransparent
    }
    PlainText {
        id: label
        objectName: "devicesInfoText"
        x: icon.x + icon.width + 8
        y: 12
        width: root.columnWidth - 32 - icon.width - 8
        text: root.text !== null ? AppTexts.text(root.text, AppTexts.revision) : ""
        color: AppColors.text1SemiTransparent
        font: AppTypography.mainFont(400, 12)
        wrapMode: Text.Wrap
    }
}
