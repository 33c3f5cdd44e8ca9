import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The line under a box: the error (error colour, 0.8 x the field's text size, 12 dp in) fading
// in when it comes and out when it goes, the line's height following; a new text of an error
// already shown replaces it at once. Without an error it takes no height.
AnimatedContent {
    id: root

    property var error: null
    property real textSize: 16
    readonly property bool hasError: error !== null && error !== undefined
    // The error shown last, kept while it fades out.
    property string lastText

    objectName: "authErrorText"
    height: implicitHeight
    targetState: hasError
    contentTransform: Transitions.leftRightTransition(0)
    function keep() {
        if (error !== null && error !== undefined)
            lastText = AppTexts.text(error, AppTexts.revision)
    }
    onErrorChanged: keep()
    Component.onCompleted: keep()

    delegate: Component {
        Item {
            required property var contentState
            implicitWidth: root.width
            implicitHeight: contentState ? line.implicitHeight : 0
            PlainText {
                id: line
                objectName: "authErrorLine"
                visible: parent.contentState
                leftPadding: 12
                width: root.width
                wrapMode: Text.Wrap
                color: AppColors.error
                font: AppTypography.mainFont(400, Density.sp(0.8 * root.textSize))
                text: root.lastText
            }
        }
    }
}
