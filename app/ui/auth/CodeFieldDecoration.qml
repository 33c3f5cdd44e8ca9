import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The five cells of a code: each the character at its place, or "-", switching with an
// up-down slide when a character comes and a down-up one when it goes. Digits are never masked.
Row {
    id: root

    property string text
    // The text's characters (code points: a character beyond the BMP is one, not two halves).
    readonly property var characters: {
        const out = []
        for (let i = 0; i < text.length; ++i) {
            const unit = text.charCodeAt(i)
            const pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length
                         && text.charCodeAt(i + 1) >= 0xDC00 && text.charCodeAt(i + 1) <= 0xDFFF
            out.push(pair ? text.substr(i++, 2) : text.charAt(i))
        }
        return out
    }

    objectName: "codeFieldCells"

    Repeater {
        model: 5
        Item {
            id: cell
            required property int index
            readonly property string character: index < root.characters.length ? root.characters[index] : ""
            width: 17 + 6
            height: 24

            AnimatedContent {
                id: content
                objectName: "codeCell" + cell.index
                width: 17
                height: parent.height
                // The first state without a switch; later ones come through onCharacterChanged.
                targetState: cell.character
                contentTransform: Transitions.upDownTransition()
                delegate: Component {
                    Text {
                        required property var contentState
                        objectName: "codeCellText"
                        width: 17
                        height: 24
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: AppColors.text2
                        lineHeight: 1
                        font: AppTypography.mainFont(contentState === "" ? 500 : 400, Density.sp(20))
                        text: contentState === "" ? "-" : contentState
                    }
                }
            }
            // The transition is chosen before the switch: by what comes.
            onCharacterChanged: {
                content.contentTransform = character !== "" ? Transitions.upDownTransition()
                                                              : Transitions.downUpTransition()
                content.targetState = character
            }
        }
    }
}
