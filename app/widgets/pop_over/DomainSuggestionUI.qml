import QtQuick
import Tanvex.App.Theme
import Tanvex.App.Widgets.PopOver
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// One row of the e-mail completion: what was typed (14 dp) followed by the completion
// (15 dp, semi-bold), or the whole address as one text when the completion would wrap beside the
// typed part. Every row but the first has a divider line just above it. A tap asks for the whole
// address.
Item {
    id: root

    required property var item
    property bool isFirst: false
    signal clicked(string address)

    readonly property font inputFont: AppTypography.mainFont(400, 14)
    readonly property font suggestionFont: AppTypography.mainFont(600, 15)
    readonly property real textWidth: Math.max(0, width - 32)
    readonly property bool joined: EmailSuggestions.joins(item.input, inputFont, item.suggestion, suggestionFont,
                                                          textWidth)

    implicitHeight: Math.max(44, texts.height + 16)

    FontMetrics {
        id: inputMetrics
        font: root.inputFont
    }
    FontMetrics {
        id: suggestionMetrics
        font: root.suggestionFont
    }

    Rectangle {
        objectName: "suggestionDivider"
        visible: !root.isFirst
        y: -1
        width: root.width
        height: 1
        color: AppColors.divider
    }
    AppClickable {
        anchors.fill: parent
        color: AppColors.white
        onClicked: root.clicked(root.item.input + root.item.suggestion)

        Row {
            id: texts
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: root.textWidth

            PlainText {
                id: typed
                objectName: "suggestionInput"
                readonly property real naturalWidth: root.joined ? root.textWidth : Math.min(implicitWidth, root.textWidth)
                // While no "@" is typed, a new typed text's width follows on a spring.
                property bool following: false
                width: following ? typedWidth.value : naturalWidth
                text: root.joined ? root.item.input + root.item.suggestion + "   " : root.item.input
                font: root.inputFont
                color: AppColors.text1
                wrapMode: Text.Wrap
                clip: true
                topPadding: Math.max(0, suggestionMetrics.ascent - inputMetrics.ascent)

                SpringNumber {
                    id: typedWidth
                    spec: Easings.spring(1, 400)
                    target: typed.naturalWidth
                    onRunningChanged: if (!running) typed.following = false
                }
                Connections {
                    target: root
                    function onItemChanged() { typed.following = root.item.input.indexOf("@") < 0 }
                }
            }
            PlainText {
                objectName: "suggestionCompletion"
                visible: !root.joined
                width: Math.max(0, root.textWidth - typed.width)
                text: root.item.suggestion
                font: root.suggestionFont
                color: AppColors.text1
                wrapMode: Text.Wrap
                // On the first line's baseline of the typed part.
                topPadding: Math.max(0, inputMetrics.ascent - suggestionMetrics.ascent)
            }
        }
    }
}
