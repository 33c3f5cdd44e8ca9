#pragma once

#include "common/presentation/cupertino/CupertinoTheme.h"

namespace tanvex::common::cupertino {

class AdaptiveThemeAttached;

// The kit's colour scheme, shapes and text styles, as one value.
class CupertinoThemeSpec {
    Q_GADGET
    QML_VALUE_TYPE(cupertinoThemeSpec)
    Q_PROPERTY(tanvex::common::cupertino::ColorScheme colorScheme MEMBER colorScheme CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::Shapes shapes MEMBER shapes CONSTANT)
    Q_PROPERTY(tanvex::common::cupertino::Typography typography MEMBER typography CONSTANT)

public:
    ColorScheme colorScheme = lightColorScheme();
    Shapes shapes;
    Typography typography;
};

// Installs the kit's theme together with the controls' own look and decides by `theme` which of
// the two wins where both set something: with `Cupertino` the kit's text style and press
// indication apply; with `Material3` (the default) the controls' text style applies and the
// kit's indication stays clear. The content colour is one for both: every provider of it also
// sets the item palette's text colours, which the controls read. `cupertino` defaults to the
// kit's values as they are where the AdaptiveTheme stands (the light scheme at the root).
class AdaptiveTheme : public tanvex::common::cupertino::LocalsProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(tanvex::common::cupertino::AdaptiveThemeAttached)
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY localsChanged)
    Q_PROPERTY(tanvex::common::cupertino::CupertinoThemeSpec cupertino READ cupertino WRITE setCupertino RESET
                   resetCupertino NOTIFY localsChanged)
    Q_PROPERTY(tanvex::common::cupertino::HapticFeedback* hapticFeedback READ hapticFeedback WRITE setHapticFeedback
                   NOTIFY localsChanged)

public:
    enum Theme { Cupertino, Material3 };
    Q_ENUM(Theme)

    explicit AdaptiveTheme(QQuickItem* parent = nullptr);
    ~AdaptiveTheme() override;

    [[nodiscard]] Theme theme() const { return m_theme; }
    void setTheme(Theme theme);
    [[nodiscard]] CupertinoThemeSpec cupertino() const;
    void setCupertino(const CupertinoThemeSpec& spec);
    void resetCupertino();
    [[nodiscard]] HapticFeedback* hapticFeedback() const;
    void setHapticFeedback(HapticFeedback* service);

    [[nodiscard]] std::optional<QVariant> localValue(Local local) const override;

    // The controls' body text style (16 sp on a 24 sp line).
    static constexpr TextStyle MaterialBodyStyle{16, 24, 0};

    static AdaptiveThemeAttached* qmlAttachedProperties(QObject* object);

protected:
    void componentComplete() override;

private:
    Theme m_theme = Material3;
    std::optional<CupertinoThemeSpec> m_cupertino;
    QPointer<HapticFeedback> m_haptics;
    CupertinoThemeAttached* m_outside = nullptr;
};

// `AdaptiveTheme.theme`: the theme in force. Reading it outside any AdaptiveTheme is an error.
class AdaptiveThemeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tanvex::common::cupertino::AdaptiveTheme::Theme theme READ theme NOTIFY changed)

public:
    static constexpr const char* NotProvidedMessage =
        "Adaptive theme is not provided. Please add AdaptiveTheme { } to the root of your composable hierarchy";

    explicit AdaptiveThemeAttached(QObject* attachee);
    [[nodiscard]] AdaptiveTheme::Theme theme() const;
    // The theme in force, or none outside any AdaptiveTheme.
    [[nodiscard]] std::optional<AdaptiveTheme::Theme> find() const;

Q_SIGNALS:
    void changed();

private:
    LocalsWatcher* m_watcher;
};

} // namespace tanvex::common::cupertino
