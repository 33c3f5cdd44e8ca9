import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A menu entry painted with two brushes (each a colour or a gradient): the background and the
// label, 48 dp high with 16 dp margins (the margins take no taps), the label centred.
//   MenuBrushButton { width: parent.width; text: "Promo"; labelBrush: look.label; backgroundBrush: look.background }
Item {
    id: root

    property string text
    property brushValue labelBrush
    property brushValue backgroundBrush
    signal clicked()

    implicitHeight: 48
    height: 48

    Item {
        id: body
        x: 16
        width: root.width - 32
        height: parent.height

        Rectangle {
            objectName: "menuBrushBackground"
            anchors.fill: parent
            radius: 0.2 * body.height
            color: root.backgroundBrush.color
            gradient: root.backgroundBrush.gradient ? fill : null

            Gradient {
                id: fill
                orientation: root.backgroundBrush.vertical ? Gradient.Vertical : Gradient.Horizontal
                stops: root.stopsOf(root.backgroundBrush.colors, fill)
            }
        }
        AppClickable {
            anchors.fill: parent
            color: AppColors.white
            cornerRadius: 0.2 * body.height
            onClicked: root.clicked()

            PlainText {
                id: solidLabel
                objectName: "menuBrushLabel"
                visible: !root.labelBrush.gradient
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                text: root.text
                color: root.labelBrush.color
                elide: Text.ElideRight
                font.family: AppTypography.mainFamily
                font.weight: Font.DemiBold
                font.pixelSize: 16
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
            }
            // A gradient label: the text painted with the gradient over its own box.
            Canvas {
                id: gradientLabel
                objectName: "menuBrushGradientLabel"
                visible: root.labelBrush.gradient
                anchors.centerIn: parent
                width: Math.ceil(Math.min(solidLabel.implicitWidth, parent.width - 32))
                height: 20
                renderTarget: Canvas.Image
                property var colors: root.labelBrush.colors
                property bool vertical: root.labelBrush.vertical
                property string label: root.text
                onColorsChanged: requestPaint()
                onLabelChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    if (colors.length === 0)
                        return
                    const g = vertical ? ctx.createLinearGradient(0, 0, 0, height)
                                       : ctx.createLinearGradient(0, 0, width, 0)
                    for (let i = 0; i < colors.length; ++i)
                        g.addColorStop(colors.length === 1 ? 0 : i / (colors.length - 1), colors[i])
                    ctx.fillStyle = g
                    ctx.font = "600 16px \"" + AppTypography.mainFamily + "\""
                    ctx.textBaseline = "middle"
                    ctx.textAlign = "center"
                    ctx.fillText(label, width / 2, height / 2)
                }
            }
        }
    }

    // Evenly spread stops of `colors` for `gradient`.
    function stopsOf(colors, gradient) {
        const out = []
        for (let i = 0; i < colors.length; ++i) {
            out.push(stopComponent.createObject(gradient, {
                position: colors.length === 1 ? 0 : i / (colors.length - 1),
                color: colors[i]
            }))
        }
        return out
    }
    Component {
        id: stopComponent
        GradientStop { }
    }
}
