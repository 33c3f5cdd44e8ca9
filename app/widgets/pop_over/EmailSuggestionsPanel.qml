import QtQuick
import Tanvex.App.Widgets.PopOver
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The list of e-mail completions under the field: a bg2 card with a bg3 outline and 12 dp
// corners, at most 300 dp high (it scrolls beyond, with fading edges), in the default content
// width (16 dp free on each side); its height follows the rows on a spring. Each row asks for its
// whole address with selected().
Item {
    id: panel

    property var suggestions: []
    signal selected(string address)

    readonly property real widthRule: SizeAdaptive.contentWidth(Density.screenSize)
    readonly property real cardWidth: widthRule >= 0 ? widthRule : Math.max(0, Density.screenSize.width - 32)
    implicitWidth: cardWidth + 32
    implicitHeight: card.height

    Item {
        id: card
        objectName: "suggestionsCard"
        x: 16
        width: panel.cardWidth
        height: Math.min(300, sized.value)
        clip: true

        SpringNumber {
            id: sized
            spec: Easings.spring(1, 400, 1)
            target: list.contentHeight
        }
        AppBackground {
            anchors.fill: parent
            cornerRadius: 12
            fillColor: AppColors.bg2
            borderColor: AppColors.bg3
        }
        ListView {
            id: list
            objectName: "suggestionsList"
            anchors.fill: parent
            model: panel.suggestions
            boundsBehavior: Flickable.StopAtBounds
            delegate: DomainSuggestionUI {
                required property var modelData
                required property int index
                width: ListView.view.width
                item: modelData
                isFirst: index === 0
                onClicked: address => panel.selected(address)
            }
        }
        ScrollingGradientEdge {
            anchors.fill: list
            flickable: list
            edge: Qt.TopEdge
            color: Qt.rgba(AppColors.bg3.r, AppColors.bg3.g, AppColors.bg3.b, 0.45)
            bandHeight: 20
        }
        ScrollingGradientEdge {
            anchors.fill: list
            flickable: list
            edge: Qt.BottomEdge
            color: Qt.rgba(AppColors.bg3.r, AppColors.bg3.g, AppColors.bg3.b, 0.45)
            bandHeight: 20
        }
    }
}
