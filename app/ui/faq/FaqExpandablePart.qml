import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Ui.Faq
import Tanvex.Presentation.Uikit

// A question's answer while the row is open: it fades in while it grows down and fades out while
// it shrinks back (springs). The answer (14 dp, text1 at 65 %), the option buttons, 16 dp free
// below.
Item {
    id: root

    required property bool open
    // A faqItem value.
    required property var item
    // function(FaqAction)
    property var sendAction: function (action) {}

    objectName: "faqAnswer"
    implicitHeight: Math.max(0, grown.value)
    clip: true
    visible: root.open || grown.running || alpha.running
    opacity: alpha.value

    SpringNumber {
        id: grown
        spec: Easings.spring(1, 1500, 1)
        target: root.open ? body.implicitHeight : 0
    }
    SpringNumber {
        id: alpha
        spec: Easings.spring(1, 1500)
        target: root.open ? 1 : 0
    }

    Column {
        id: body
        width: parent.width
        bottomPadding: 16

        PlainText {
            objectName: "faqDescription"
            width: parent.width
            text: AppTexts.text(root.item.description, AppTexts.revision)
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(400, 14)
            wrapMode: Text.Wrap
        }
        FaqOptionButtons {
            width: parent.width
            item: root.item
            sendAction: root.sendAction
        }
    }
}
