/*
 * Provides theme values to the items inside a provider and reads them back from any item.
 * CupertinoTheme and ContentColorProvider answer localValue for the values they set and return
 * nullopt for others; their setters emit localsChanged. On the reading side,
 * CupertinoThemeAttached looks up each value through find, substitutes a default when there is
 * none, and emits changed when its watcher reports a change.
 */
#include "common/presentation/cupertino/CupertinoTheme.h"

#include "common/presentation/cupertino/SystemAppearance.h"

#include <QtQml/qqml.h>

#include <cmath>

namespace tanvex::common::cupertino {

QColor withAlpha(const QColor& color, double alpha)
{
    QColor c = color.toRgb();
    // Clamps first, then rounds to the nearest step, so 0.1 becomes 26 (25.5 rounded up) and 1.7
    // becomes 255. The alpha the colour had before is dropped.
    c.setAlpha(static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)));
    return c;
}

CupertinoTheme::CupertinoTheme(QQuickItem* parent) : LocalsProvider(parent)
{
    connect(SystemAppearance::instance(), &SystemAppearance::darkChanged, this, [this]() {
        // An explicit scheme does not depend on the desktop, so its readers need no notice.
        if (!m_colorScheme) {
            Q_EMIT localsChanged();
        }
    });
}

CupertinoTheme::~CupertinoTheme()
{
    // The attached object outlives this part of the item and reports its removal from the tree.
    if (m_outside) {
        disconnect(m_outside, nullptr, this, nullptr);
    }
}

void CupertinoTheme::componentComplete()
{
    LocalsProvider::componentComplete();
    // The attached object of the theme item itself stands for the values around this theme, not
    // those it provides.
    m_outside = qobject_cast<CupertinoThemeAttached*>(qmlAttachedPropertiesObject<CupertinoTheme>(this, true));
    if (m_outside) {
        // The indication colour derives from the outer content colour, so an outer change alters
        // what this theme provides.
        connect(m_outside, &CupertinoThemeAttached::changed, this, &LocalsProvider::localsChanged);
    }
}

ColorScheme CupertinoTheme::colorScheme() const
{
    if (m_colorScheme) {
        return *m_colorScheme;
    }
    // Worked out on each call, so nothing stored has to be updated when the desktop switches
    // between light and dark.
    return SystemAppearance::instance()->isDark() ? darkColorScheme() : lightColorScheme();
}

void CupertinoTheme::setColorScheme(const ColorScheme& scheme)
{
    // From here on the theme stops following the desktop, until resetColorScheme.
    m_colorScheme = scheme;
    Q_EMIT localsChanged();
}

void CupertinoTheme::resetColorScheme()
{
    m_colorScheme.reset();
    Q_EMIT localsChanged();
}

void CupertinoTheme::setShapes(const Shapes& shapes)
{
    m_shapes = shapes;
    Q_EMIT localsChanged();
}

void CupertinoTheme::setTypography(const Typography& typography)
{
    m_typography = typography;
    Q_EMIT localsChanged();
}

HapticFeedback* CupertinoTheme::hapticFeedback() const
{
    // The QPointer becomes null when the service is destroyed, so readers then get the none()
    // service instead of a dangling pointer.
    return m_haptics ? m_haptics.data() : HapticFeedback::none();
}

void CupertinoTheme::setHapticFeedback(HapticFeedback* service)
{
    m_haptics = service;
    Q_EMIT localsChanged();
}

std::optional<QVariant> CupertinoTheme::localValue(Local local) const
{
    switch (local) {
    case Local::ColorScheme: return QVariant::fromValue(colorScheme());
    case Local::Shapes: return QVariant::fromValue(m_shapes);
    case Local::Typography: return QVariant::fromValue(m_typography);
    // Derived from the scheme in force, so a new scheme also changes the content colour.
    case Local::ContentColor: return QVariant::fromValue(colorScheme().label);
    case Local::TextStyle: return QVariant::fromValue(m_typography.body);
    case Local::IndicationColor: {
        // Before componentComplete there is no outer object, and black stands in. With white
        // content outside, the result is white at alpha 26 of 255, whatever this scheme's label
        // is.
        const QColor outside = m_outside ? m_outside->contentColor() : QColor(Qt::black);
        return QVariant::fromValue(withAlpha(outside, 0.1));
    }
    case Local::HapticFeedback: return QVariant::fromValue(hapticFeedback());
    case Local::Theme: return std::nullopt;
    }
    return std::nullopt;
}

CupertinoThemeAttached* CupertinoTheme::qmlAttachedProperties(QObject* object)
{
    // The constructor makes the object a child of its attachee, which therefore deletes it.
    return new CupertinoThemeAttached(object);
}

void ContentColorProvider::setColor(const QColor& color)
{
    // Setting the same colour again sends no notice, so readers are not re-evaluated for nothing.
    if (color == m_color) {
        return;
    }
    m_color = color;
    Q_EMIT localsChanged();
}

std::optional<QVariant> ContentColorProvider::localValue(Local local) const
{
    if (local == Local::ContentColor) {
        return QVariant::fromValue(m_color);
    }
    return std::nullopt;
}

CupertinoThemeAttached::CupertinoThemeAttached(QObject* attachee)
    : QObject(attachee), m_watcher(new LocalsWatcher(attachee, [this]() { Q_EMIT changed(); }))
{
}

std::optional<QVariant> CupertinoThemeAttached::find(Local local) const
{
    // Looks the value up anew on each call and keeps no copy, so a getter called after changed
    // sees the current value.
    return findLocal(m_watcher->start(), local);
}

ColorScheme CupertinoThemeAttached::colorScheme() const
{
    auto v = find(Local::ColorScheme);
    return v ? v->value<ColorScheme>() : defaultColorScheme();
}

Shapes CupertinoThemeAttached::shapes() const
{
    auto v = find(Local::Shapes);
    return v ? v->value<Shapes>() : ShapeDefaults;
}

Typography CupertinoThemeAttached::typography() const
{
    auto v = find(Local::Typography);
    return v ? v->value<Typography>() : Typography{};
}

QColor CupertinoThemeAttached::contentColor() const
{
    auto v = find(Local::ContentColor);
    return v ? v->value<QColor>() : QColor::fromRgba(0xFF000000);
}

TextStyle CupertinoThemeAttached::textStyle() const
{
    auto v = find(Local::TextStyle);
    return v ? v->value<TextStyle>() : TextStyle{};
}

QColor CupertinoThemeAttached::indicationColor() const
{
    auto v = find(Local::IndicationColor);
    // Without a theme this still follows the content colour: inside a lone white
    // ContentColorProvider it is white at alpha 0.1, not black.
    return v ? v->value<QColor>() : withAlpha(contentColor(), 0.1);
}

HapticFeedback* CupertinoThemeAttached::hapticFeedback() const
{
    auto v = find(Local::HapticFeedback);
    return v ? v->value<HapticFeedback*>() : HapticFeedback::none();
}

} // namespace tanvex::common::cupertino
