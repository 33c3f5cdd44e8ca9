import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The caption of a list section: the text in upper case, 14 dp semi-bold in text2, in the
// content column (16 dp from the sides, narrower and centred on wide windows), 24 dp above and
// 8 dp below.
//   SectionHeader { width: list.width; text: AppTexts.resource("servers_locations", [], AppTexts.revision) }
Item {
    id: root

    property string text

    readonly property real columnWidth: {
        const fixed = SizeAdaptive.contentWidthWith(Qt.size(Window.width, Window.height), 16, 400)
        return fixed < 0 ? width - 32 : Math.min(fixed, width)
    }

    implicitWidth: parent ? parent.width : label.implicitWidth + 32
    implicitHeight: 24 + label.height + 8

    PlainText {
        id: label
        objectName: "sectionHeaderText"
        x: Math.round((root.width - width) / 2)
        y: 24
        width: root.columnWidth
        text: root.text.toUpperCase()
        color: AppColors.text2
        font: AppTypography.mainFont(600, 14)
        wrapMode: Text.Wrap
    }
}
