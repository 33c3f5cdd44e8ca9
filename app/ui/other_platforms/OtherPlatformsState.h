#pragma once

#include "app/ui/other_platforms/AppPlatform.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace tanvex::app::ui::other_platforms {

// One edition's row as QML draws it: the edition (for the actions), its name, icon, the text key
// of its architecture caption ("" for none) and whether its link was the last one copied.
class AppPlatformRow {
    Q_GADGET
    QML_VALUE_TYPE(appPlatformRow)
    Q_PROPERTY(int platform MEMBER platform CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QVariant icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString archKey MEMBER archKey CONSTANT)
    Q_PROPERTY(bool copied MEMBER copied CONSTANT)

public:
    int platform = 0;
    QString displayName;
    QVariant icon;
    QString archKey;
    bool copied = false;
};

// The other-platforms screen: the toolbar, the editions listed in display order, and the edition
// whose link the user copied last (none yet).
class OtherPlatformsState {
    Q_GADGET
    QML_VALUE_TYPE(otherPlatformsState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsVariant CONSTANT)

public:
    common::presentation::ToolbarState toolbar;
    QList<AppPlatform> platforms;
    std::optional<AppPlatform> lastCopied;

    // The state a screen opens with: "menu_other_platforms" as title and back title, `onBack`
    // behind the toolbar's back button, the editions listed whatever the configuration says,
    // nothing copied.
    [[nodiscard]] static OtherPlatformsState initial(common::presentation::Callback onBack);

    [[nodiscard]] QList<AppPlatformRow> rows() const;
    [[nodiscard]] QVariantList rowsVariant() const;

    // "OtherPlatformsState(toolbar=..., platforms=[IOS, ...], lastCopied=IOS or null)".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const OtherPlatformsState&, const OtherPlatformsState&) = default;
};

// What the screen sends: copy an edition's link, or hand it to the sharing picker.
struct OtherPlatformsAction {
    struct Copy {
        AppPlatform platform;
        bool operator==(const Copy&) const = default;
    };
    struct Share {
        AppPlatform platform;
        bool operator==(const Share&) const = default;
    };
    using Kind = std::variant<Copy, Share>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    OtherPlatformsAction(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const OtherPlatformsAction&) const = default;
};

// "Copy(platform=IOS)", "Share(platform=TV)".
[[nodiscard]] QString toString(const OtherPlatformsAction& action);

} // namespace tanvex::app::ui::other_platforms
