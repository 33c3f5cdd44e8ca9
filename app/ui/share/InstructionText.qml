import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Ui.Share

// The text of step `step` on `tab` with its accents, both formatted with the invite code (so the
// code itself is accented on the Share tab's third step): text1SemiTransparent at weight 500,
// the accents text1 at weight 600, 16 dp in the display font. At least 28 dp high, so one line
// sits centred against the badge; as wide as it needs up to `maxWidth`, wrapping beyond.
Item {
    id: root

    property int step: 1
    // ShareState.Tab: 0 Share, 1 Affiliate.
    property int tab: 1
    property string code
    property real maxWidth: 0
    readonly property Text label: label

    objectName: "instructionText"
    implicitWidth: Math.min(label.implicitWidth, maxWidth)
    implicitHeight: Math.max(28, label.height)
    width: implicitWidth
    height: implicitHeight

    Text {
        id: label
        objectName: "instructionLabel"
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.RichText
        text: AppTexts.withAccents(
                  AppTexts.resource(InstructionSteps.textKey(root.step, root.tab), [root.code], AppTexts.revision),
                  AppTexts.resource(InstructionSteps.accentsKey(root.step, root.tab), [root.code], AppTexts.revision),
                  AppColors.text1, 600)
        color: AppColors.text1SemiTransparent
        font: AppTypography.displayFont(500, 16)
        wrapMode: Text.Wrap
    }
}
