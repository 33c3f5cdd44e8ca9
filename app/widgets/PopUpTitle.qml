import QtQuick
import Tanvex.App.Theme

// A pop-up's title: the title style (text1, 22.5 dp, semi-bold), centred across the width; a new
// text swaps in with the chunked animation.
AnimatedTextChunked {
    fixedWidth: parent ? parent.width : -1
    color: AppTypography.titleStyle.color
    font: AppTypography.titleStyle.applyTo(AppTypography.mainFont())
    horizontalAlignment: Text.AlignHCenter
}
