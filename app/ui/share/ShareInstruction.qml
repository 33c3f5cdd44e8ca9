import QtQuick
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Share

// One numbered step of a tab, aligned to the start, `itemPadding` below what comes before: the
// number badge, the step text (as wide as it needs, up to what is left, wrapping beyond) and,
// on step 3 only, the copy button right after the text. All three align at their tops.
Item {
    id: root

    property int number: 1
    // ShareState.Tab: 0 Share, 1 Affiliate.
    property int tab: 1
    property string code
    readonly property real itemPadding: InstructionSteps.itemPadding(Density.screenSize)
    readonly property bool copyShown: number === 3

    signal copy()

    objectName: "shareInstruction" + number
    implicitHeight: itemPadding + row.height
    height: implicitHeight

    Row {
        id: row
        y: root.itemPadding

        InstructionNumber {
            id: badge
            number: root.number
        }
        InstructionText {
            step: root.number
            tab: root.tab
            code: root.code
            maxWidth: Math.max(0, root.width - badge.width - (root.copyShown ? copyButton.width : 0))
        }
        CopyButton {
            id: copyButton
            visible: root.copyShown
            onClicked: root.copy()
        }
    }
}
