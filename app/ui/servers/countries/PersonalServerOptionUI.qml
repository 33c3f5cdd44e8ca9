import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components

// The entry of the personal servers on the countries screen: a group of its own on bgAccent.
ServerOptionItemUI {
    isFirst: true
    isLast: true
    flushEdges: false
    rowColor: AppColors.bgAccent
}
