import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A question's title line: the title (16 dp, semi-bold, text1, as many lines as it needs, 12 dp
// above and below) and, 12 dp after it, the chevron turned by `angle` (90: down, 270: up) in a
// 26 x 56 dp box, centred on the line's height (at least 56 dp).
Item {
    id: root

    // A faqItem value.
    required property var item
    property real angle: 90

    implicitHeight: Math.max(56, title.implicitHeight + 24)

    PlainText {
        id: title
        objectName: "faqTitle"
        width: Math.max(0, root.width - 12 - chevron.width)
        anchors.verticalCenter: parent.verticalCenter
        text: AppTexts.text(root.item.title, AppTexts.revision)
        color: AppColors.text1
        font: AppTypography.mainFont(600, 16)
        wrapMode: Text.Wrap
    }
    Item {
        id: chevron
        objectName: "faqChevron"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 56

        DataImage {
            objectName: "faqChevronImage"
            anchors.centerIn: parent
            width: 26
            height: 26
            imageData: Images.vectorIcon("Right")
            rotation: root.angle
        }
    }
}
