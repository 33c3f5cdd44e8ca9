/*
 * Works out how wide a button is and builds the values buttons start from. The factories start
 * from a default-constructed value and overwrite fields, so whatever they leave out keeps its
 * in-class default. The result then answers `bodyWidth` from the window and the room its parent
 * offers.
 */
#include "app/widgets/buttons/AppButtonsDefaults.h"

#include "app/theme/AppTypography.h"
#include "common/presentation/uikit/SizeAdaptive.h"
#include "common/presentation/uikit/Transitions.h"

namespace tanvex::app {

double ButtonModifier::bodyWidth(QSizeF window, double available) const
{
    // Clamped so that a narrow parent cannot give a negative width: 20 available with 16 on both
    // sides gives 0, not -12.
    const double inside = std::max(0.0, available - leftPadding - rightPadding);
    if (!defaultWidth) {
        return inside;
    }
    // An empty `fixed` means the window sets no width of its own, so the button fills the room
    // inside its padding.
    const auto width = common::uikit::size::defaultButtonWidth(window, leftPadding, maxWidth);
    return width.fixed ? *width.fixed : inside;
}

common::uikit::ContentTransform AppButtonsDefaults::transition()
{
    return common::uikit::TransitionsQml::leftRightTransition(0.04);
}

ButtonModifier AppButtonsDefaults::defaultButtonModifier()
{
    constexpr double navigationBarInset = 0; // the desktop has no system bars
    ButtonModifier m;
    m.leftPadding = navigationBarInset + common::uikit::size::HorizontalPadding;
    m.rightPadding = navigationBarInset + common::uikit::size::HorizontalPadding;
    m.topPadding = navigationBarInset;
    m.bottomPadding = navigationBarInset + 16;
    m.fixedHeight = 48;
    m.defaultWidth = true;
    m.maxWidth = common::uikit::size::MaxContentWidth;
    return m;
}

ButtonTextStyle AppButtonsDefaults::defaultButtonTextStyle()
{
    constexpr double fontScale = 1.0; // the desktop has no separate text scale
    ButtonTextStyle style;
    style.pixelSize = 16.0 / fontScale;
    style.font = AppTypography().mainFont(600, style.pixelSize);
    return style;
}

ButtonModifier AppButtonsDefaults::modifier(const QVariantMap& values)
{
    ButtonModifier m;
    // A missing key keeps the default, but a present value that does not convert becomes 0. For
    // `fixedHeight` that matters, because 0 counts as a fixed height while -1 does not.
    const auto number = [&](const char* key, double fallback) {
        const auto it = values.find(QString::fromLatin1(key));
        return it == values.end() ? fallback : it->toDouble();
    };
    m.leftPadding = number("leftPadding", m.leftPadding);
    m.topPadding = number("topPadding", m.topPadding);
    m.rightPadding = number("rightPadding", m.rightPadding);
    m.bottomPadding = number("bottomPadding", m.bottomPadding);
    m.fixedHeight = number("fixedHeight", m.fixedHeight);
    m.maxWidth = number("maxWidth", m.maxWidth);
    m.defaultWidth = values.value(QStringLiteral("defaultWidth"), m.defaultWidth).toBool();
    return m;
}

} // namespace tanvex::app
