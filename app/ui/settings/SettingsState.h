#pragma once

#include "common/presentation/images/ImageData.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::navigation {
class SettingsArgs;
}

namespace tanvex::app::ui::settings {

// What the settings screen sends: flip one of its two settings.
namespace SettingsActionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(SettingsAction)

enum class SettingsAction {
    ToggleSwitchCountriesAllowed, // whether a failing connection may move on to other countries
    ToggleShowWebsitesAfterSuccessfulConnection, // whether the websites screen follows a connection
};
Q_ENUM_NS(SettingsAction)

} // namespace SettingsActionNs
using SettingsActionNs::SettingsAction;

// "ToggleSwitchCountriesAllowed", "ToggleShowWebsitesAfterSuccessfulConnection".
[[nodiscard]] QString toString(SettingsAction action);

// The settings screen: its toolbar, whether the note and the two switch rows are left out, and
// where the two switches stand.
class SettingsState {
    Q_GADGET
    QML_VALUE_TYPE(settingsState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(bool hideOptions MEMBER hideOptions CONSTANT)
    Q_PROPERTY(bool switchCountriesAllowed MEMBER switchCountriesAllowed CONSTANT)
    Q_PROPERTY(bool showWebsitesAfterSuccessfulConnection MEMBER showWebsitesAfterSuccessfulConnection CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    bool hideOptions = false;
    bool switchCountriesAllowed = false;
    bool showWebsitesAfterSuccessfulConnection = false;

    // The state a screen opens with: "settings_toolbar" as title and back title, `onBack` behind
    // the toolbar's back button, the options shown, the switches where `args` puts them.
    [[nodiscard]] static SettingsState initial(const navigation::SettingsArgs& args,
                                               common::presentation::Callback onBack);

    // "SettingsState(toolbar=..., hideOptions=false, switchCountriesAllowed=true,
    // showWebsitesAfterSuccessfulConnection=false)".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const SettingsState&, const SettingsState&) = default;
};

// The four fields combined in order with the factor 31.
[[nodiscard]] size_t qHash(const SettingsState& state, size_t seed = 0);

// The pictures of the settings rows, for QML.
class SettingsIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The rounded Web icon of the Material set (24 × 24), drawn once and kept for the life of the
    // process; black, so that any tint can replace its colour.
    [[nodiscard]] static const common::images::ImageData& webIcon();

    Q_INVOKABLE static QVariant web() { return QVariant::fromValue(webIcon()); }
    // The app's picture "ic_optimal" (the server-location row).
    Q_INVOKABLE static QVariant optimal();
};

} // namespace tanvex::app::ui::settings
