import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components
import Tanvex.Ui.Faq

// One question as a row of the grouped list, at least 56 dp high and growing with its open
// answer. A tap anywhere on the row outside its buttons opens or closes it (`toggled`); the
// chevron turns from down (closed) to up (open) on a spring.
AppItemOptionBackground {
    id: root

    // A faqItem value.
    required property var item
    property bool open: false
    // function(FaqAction)
    property var sendAction: function (action) {}

    signal toggled()

    inSection: false
    flexibleHeight: true

    SpringNumber {
        id: chevronAngle
        spec: Easings.spring(1, 1500)
        target: root.open ? 270 : 90
    }

    AppClickable {
        objectName: "faqRow"
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        implicitHeight: column.implicitHeight
        color: AppColors.white
        onClicked: root.toggled()

        Column {
            id: column
            x: 16
            width: parent.width - 32

            FaqItemHeader {
                width: parent.width
                item: root.item
                angle: chevronAngle.value
            }
            FaqExpandablePart {
                width: parent.width
                open: root.open
                item: root.item
                sendAction: root.sendAction
            }
        }
    }
}
