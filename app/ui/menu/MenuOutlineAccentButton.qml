import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// An accent-outlined menu entry: accent1 at 16 % with a 1 dp accent1 outline, 48 dp high with
// 16 dp margins (the margins take no taps), the label in accent1, centred.
Item {
    id: root

    property string text
    signal clicked()

    implicitHeight: 48
    height: 48

    Item {
        id: body
        x: 16
        width: root.width - 32
        height: parent.height

        AppBackground {
            anchors.fill: parent
            fillColor: AppColors.accent1
            fillAlpha: 0.16
            borderColor: AppColors.accent1
            borderWidth: 1
            cornerRadius: 0.2 * body.height
        }
        AppClickable {
            anchors.fill: parent
            color: AppColors.accent1
            cornerRadius: 0.2 * body.height
            onClicked: root.clicked()

            PlainText {
                objectName: "menuOutlineLabel"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: AppColors.accent1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: AppTypography.displayFamily
                font.weight: Font.DemiBold
                font.pixelSize: 17
                lineHeightMode: Text.FixedHeight
                lineHeight: 17
            }
        }
    }
}
