/*
 * Provides theme values to the items below it and lets them read which theme is in force.
 * localValue() answers lookups from the chosen theme, the spec from cupertino() and the
 * surroundings found in componentComplete(). Setters announce changes through localsChanged. On
 * the reading side, AdaptiveThemeAttached looks the theme up from its attachee and passes on its
 * watcher's notices as changed.
 */
#include "common/presentation/cupertino/AdaptiveTheme.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

namespace tanvex::common::cupertino {

AdaptiveTheme::AdaptiveTheme(QQuickItem* parent) : LocalsProvider(parent)
{
}

AdaptiveTheme::~AdaptiveTheme()
{
    // Left alone, the connection would last until the QObject base is destroyed, when m_cupertino,
    // which its lambda reads, is already gone.
    if (m_outside) {
        disconnect(m_outside, nullptr, this, nullptr);
    }
}

void AdaptiveTheme::componentComplete()
{
    LocalsProvider::componentComplete();
    m_outside = qobject_cast<CupertinoThemeAttached*>(qmlAttachedPropertiesObject<CupertinoTheme>(this, true));
    if (m_outside) {
        connect(m_outside, &CupertinoThemeAttached::changed, this, [this]() {
            if (!m_cupertino) {
                Q_EMIT localsChanged();
            }
        });
    }
    // Until now m_outside was null and cupertino() could only give a set spec or the defaults, so
    // earlier readers must read again.
    Q_EMIT localsChanged();
}

void AdaptiveTheme::setTheme(Theme theme)
{
    if (theme == m_theme) {
        return;
    }
    m_theme = theme;
    Q_EMIT localsChanged();
}

CupertinoThemeSpec AdaptiveTheme::cupertino() const
{
    // A set spec wins whole, with no mixing by field; next come the values from outside, then the
    // defaults of CupertinoThemeSpec.
    if (m_cupertino) {
        return *m_cupertino;
    }
    CupertinoThemeSpec spec;
    if (m_outside) {
        spec.colorScheme = m_outside->colorScheme();
        spec.shapes = m_outside->shapes();
        spec.typography = m_outside->typography();
    }
    return spec;
}

void AdaptiveTheme::setCupertino(const CupertinoThemeSpec& spec)
{
    m_cupertino = spec;
    Q_EMIT localsChanged();
}

void AdaptiveTheme::resetCupertino()
{
    m_cupertino.reset();
    Q_EMIT localsChanged();
}

HapticFeedback* AdaptiveTheme::hapticFeedback() const
{
    // The QPointer turns null when the service is deleted, so a lost service falls back to none()
    // just like one never set.
    return m_haptics ? m_haptics.data() : HapticFeedback::none();
}

void AdaptiveTheme::setHapticFeedback(HapticFeedback* service)
{
    m_haptics = service;
    Q_EMIT localsChanged();
}

std::optional<QVariant> AdaptiveTheme::localValue(Local local) const
{
    const CupertinoThemeSpec spec = cupertino();
    switch (local) {
    case Local::Theme: return QVariant::fromValue(m_theme);
    case Local::ColorScheme: return QVariant::fromValue(spec.colorScheme);
    case Local::Shapes: return QVariant::fromValue(spec.shapes);
    case Local::Typography: return QVariant::fromValue(spec.typography);
    // Taken from the spec under both themes, unlike the text style and indication colour below.
    case Local::ContentColor: return QVariant::fromValue(spec.colorScheme.label);
    case Local::TextStyle: return QVariant::fromValue(m_theme == Cupertino ? spec.typography.body : MaterialBodyStyle);
    case Local::IndicationColor: {
        if (m_theme == Material3) {
            return QVariant::fromValue(QColor(Qt::transparent));
        }
        // Based on the content colour outside this item, not on the label colour it provides
        // itself; black stands in when there is no outside.
        const QColor outside = m_outside ? m_outside->contentColor() : QColor(Qt::black);
        return QVariant::fromValue(withAlpha(outside, 0.1));
    }
    case Local::HapticFeedback: return QVariant::fromValue(hapticFeedback());
    }
    // Reached for a Local without a case above: this item has no value for it.
    return std::nullopt;
}

AdaptiveThemeAttached* AdaptiveTheme::qmlAttachedProperties(QObject* object)
{
    return new AdaptiveThemeAttached(object);
}

AdaptiveThemeAttached::AdaptiveThemeAttached(QObject* attachee)
    : QObject(attachee), m_watcher(new LocalsWatcher(attachee, [this]() { Q_EMIT changed(); }))
{
}

std::optional<AdaptiveTheme::Theme> AdaptiveThemeAttached::find() const
{
    auto v = findLocal(m_watcher->start(), Local::Theme);
    if (!v) {
        return std::nullopt;
    }
    return v->value<AdaptiveTheme::Theme>();
}

AdaptiveTheme::Theme AdaptiveThemeAttached::theme() const
{
    if (auto t = find()) {
        return *t;
    }
    // The error goes to the QML engine of the attachee, which is this object's parent. Without an
    // engine nothing is raised. C++ callers get Material3 either way, so use find() to tell a
    // missing theme from a real Material3.
    if (auto* engine = qjsEngine(parent())) {
        engine->throwError(QJSValue::ErrorType::GenericError, QString::fromLatin1(NotProvidedMessage));
    }
    return AdaptiveTheme::Material3;
}

} // namespace tanvex::common::cupertino
