#pragma once

#include "common/presentation/uikit/ContentTransform.h"

#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// Where a button sits in the room its parent gives it, in dp: padding outside the button, a
// fixed height (below 0: the button's own `buttonHeight`), and the width rule of the default
// button width (the room inside the side padding, or on a wide window the smaller of
// `maxWidth` and the window width minus both paddings) or the room the parent gives.
class ButtonModifier {
    Q_GADGET
    QML_VALUE_TYPE(buttonModifier)
    Q_PROPERTY(double leftPadding MEMBER leftPadding CONSTANT)
    Q_PROPERTY(double topPadding MEMBER topPadding CONSTANT)
    Q_PROPERTY(double rightPadding MEMBER rightPadding CONSTANT)
    Q_PROPERTY(double bottomPadding MEMBER bottomPadding CONSTANT)
    Q_PROPERTY(double fixedHeight MEMBER fixedHeight CONSTANT)
    Q_PROPERTY(bool defaultWidth MEMBER defaultWidth CONSTANT)
    Q_PROPERTY(double maxWidth MEMBER maxWidth CONSTANT)

public:
    double leftPadding = 0;
    double topPadding = 0;
    double rightPadding = 0;
    double bottomPadding = 0;
    double fixedHeight = -1;
    bool defaultWidth = false;
    double maxWidth = 400;

    // The button's width inside the padding for a window of `window` (dp) and the room
    // `available` beside it; a fixed width on wide windows with the default width rule.
    Q_INVOKABLE [[nodiscard]] double bodyWidth(QSizeF window, double available) const;
    // The button's height: the fixed one, else `ownHeight`.
    Q_INVOKABLE [[nodiscard]] double bodyHeight(double ownHeight) const
    {
        return fixedHeight >= 0 ? fixedHeight : ownHeight;
    }

    friend bool operator==(const ButtonModifier&, const ButtonModifier&) = default;
};

// The label style of buttons: the app's main font at 16 dp (a size that ignores the font
// scale), weight 600, centred, line height 1.3 times the size.
class ButtonTextStyle {
    Q_GADGET
    QML_VALUE_TYPE(buttonTextStyle)
    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(int weight READ weight CONSTANT)
    Q_PROPERTY(double pixelSize MEMBER pixelSize CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(double lineHeightPx READ lineHeightPx CONSTANT)
    Q_PROPERTY(int horizontalAlignment MEMBER horizontalAlignment CONSTANT)

public:
    QFont font;
    double pixelSize = 16;
    double lineHeight = 1.3; // em
    int horizontalAlignment = Qt::AlignHCenter;

    [[nodiscard]] double lineHeightPx() const { return pixelSize * lineHeight; }
    // The same style at `size` dp: `AppButtonsDefaults.defaultButtonTextStyle.withPixelSize(14)`.
    Q_INVOKABLE [[nodiscard]] tanvex::app::ButtonTextStyle withPixelSize(double size) const
    {
        ButtonTextStyle style = *this;
        style.pixelSize = size;
        return style;
    }
    [[nodiscard]] QString family() const { return font.family(); }
    [[nodiscard]] int weight() const { return font.weight(); }

    friend bool operator==(const ButtonTextStyle&, const ButtonTextStyle&) = default;
};

// The defaults every button shares, as the QML singleton `AppButtonsDefaults`:
//   PrimaryButton { text: "Connect"; modifier: AppButtonsDefaults.defaultButtonModifier }
class AppButtonsDefaults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tanvex::common::uikit::ContentTransform transition READ transition CONSTANT)
    Q_PROPERTY(tanvex::app::ButtonModifier defaultButtonModifier READ defaultButtonModifier CONSTANT)
    Q_PROPERTY(tanvex::app::ButtonModifier emptyModifier READ emptyModifier CONSTANT)
    Q_PROPERTY(tanvex::app::ButtonTextStyle defaultButtonTextStyle READ defaultButtonTextStyle CONSTANT)
    Q_PROPERTY(double defaultHeight READ defaultHeight CONSTANT)
    Q_PROPERTY(double labelPadding READ labelPadding CONSTANT)

public:
    static constexpr double DefaultHeight = 52.0; // a button's own height
    static constexpr double CornerFraction = 0.2; // of the height
    static constexpr double LabelPadding = 12.0; // on each side of a label

    using QObject::QObject;

    // The label swap: the new label comes 4 % of its width from the right while fading in.
    [[nodiscard]] static common::uikit::ContentTransform transition();
    // The system's bottom insets (none on the desktop), 16 dp below, 48 dp high, the default
    // button width (16 dp each side, at most 400 dp on wide windows).
    [[nodiscard]] static ButtonModifier defaultButtonModifier();
    // No padding, no fixed height, the room the parent gives.
    [[nodiscard]] static ButtonModifier emptyModifier() { return {}; }
    [[nodiscard]] static ButtonTextStyle defaultButtonTextStyle();
    [[nodiscard]] static double defaultHeight() { return DefaultHeight; }
    [[nodiscard]] static double labelPadding() { return LabelPadding; }

    // A modifier from named values: leftPadding, topPadding, rightPadding, bottomPadding,
    // fixedHeight, defaultWidth, maxWidth; the others as in emptyModifier.
    Q_INVOKABLE static tanvex::app::ButtonModifier modifier(const QVariantMap& values);
    // The corner radius of a button `height` high.
    Q_INVOKABLE static double cornerRadius(double height) { return CornerFraction * height; }
};

} // namespace tanvex::app
