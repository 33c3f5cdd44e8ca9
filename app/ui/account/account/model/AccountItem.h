#pragma once

#include "app/ui/account/account/model/AccountAction.h"
#include "common/core/text/TextData.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/AppColors.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tanvex::app::ui::account {

// One icon button at the end of a row. In QML: `button.icon` (ImageData), `button.action`.
class AccountItemAction {
    Q_GADGET
    QML_VALUE_TYPE(accountItemAction)
    Q_PROPERTY(QVariant icon READ iconVariant CONSTANT)
    Q_PROPERTY(int action READ actionValue CONSTANT)

public:
    common::images::ImageData icon;
    AccountAction action = AccountAction::Logout;

    [[nodiscard]] QVariant iconVariant() const { return QVariant::fromValue(icon); }
    [[nodiscard]] int actionValue() const { return static_cast<int>(action); }

    bool operator==(const AccountItemAction&) const = default;
};

// What the end of a row holds and what a tap does: icon buttons (the row itself does nothing),
// or the whole row as one button that sends `action`, drawn in `tint` and ending in `icon` (a
// chevron when there is none).
struct AccountItemTrailingContent {
    struct Actions {
        QList<AccountItemAction> actions;
        bool operator==(const Actions&) const = default;
    };
    struct Clickable {
        AccountAction action = AccountAction::Logout;
        common::presentation::Color tint = common::presentation::AppColors::Default.white;
        std::optional<common::images::ImageData> icon;
        bool operator==(const Clickable&) const = default;
    };

    using Kind = std::variant<Actions, Clickable>;
    Kind kind;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    AccountItemTrailingContent(K k) : kind(std::move(k)) // NOLINT(google-explicit-constructor)
    {
    }
    bool operator==(const AccountItemTrailingContent&) const = default;

    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&kind);
    }
};

// One row of the account screen. In QML, besides `row.title` and `row.value` (TextData or null),
// what the row shows and does: `row.trailing` ("none", "actions" or "clickable"), `row.actions`
// (accountItemAction values), `row.tint` (the clickable row's tint, else white), `row.clickAction`
// (the clickable row's action, else -1) and `row.icon` (the clickable row's icon or null).
class AccountInfoItemNew {
    Q_GADGET
    QML_VALUE_TYPE(accountInfoItemNew)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant value READ valueVariant CONSTANT)
    Q_PROPERTY(QString trailing READ trailing CONSTANT)
    Q_PROPERTY(QVariantList actions READ actionsVariant CONSTANT)
    Q_PROPERTY(QColor tint READ tintColor CONSTANT)
    Q_PROPERTY(int clickAction READ clickAction CONSTANT)
    Q_PROPERTY(QVariant icon READ iconVariant CONSTANT)

public:
    common::text::TextData title;
    std::optional<common::text::TextData> value;
    std::optional<AccountItemTrailingContent> action;

    // The colour of the row's texts and click feedback: a clickable row's tint, else white.
    [[nodiscard]] common::presentation::Color tint() const;

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(title); }
    [[nodiscard]] QVariant valueVariant() const { return value ? QVariant::fromValue(*value) : QVariant(); }
    [[nodiscard]] QString trailing() const;
    [[nodiscard]] QVariantList actionsVariant() const;
    [[nodiscard]] QColor tintColor() const { return tint().toQColor(); }
    [[nodiscard]] int clickAction() const;
    [[nodiscard]] QVariant iconVariant() const;

    bool operator==(const AccountInfoItemNew&) const = default;
};

} // namespace tanvex::app::ui::account
