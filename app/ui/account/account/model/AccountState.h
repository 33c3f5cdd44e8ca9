#pragma once

#include "app/navigation/screen/args/AccountArgs.h"
#include "app/ui/account/account/model/AccountItem.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::app::ui::account {

// A titled group of rows (AccountState::AccountSection). In QML: `section.header` (a TextData),
// `section.items` (accountInfoItemNew values).
class AccountStateSection {
    Q_GADGET
    QML_VALUE_TYPE(accountSection)
    Q_PROPERTY(QVariant header READ headerVariant CONSTANT)
    Q_PROPERTY(QVariantList items READ itemsVariant CONSTANT)

public:
    common::text::TextData header;
    QList<AccountInfoItemNew> items;

    [[nodiscard]] QVariant headerVariant() const { return QVariant::fromValue(header); }
    [[nodiscard]] QVariantList itemsVariant() const;

    bool operator==(const AccountStateSection&) const = default;
};

// The account password and whether it is shown in clear (AccountState::PasswordItem).
struct AccountStatePasswordItem {
    std::optional<QString> password;
    bool visible = false;
    bool operator==(const AccountStatePasswordItem&) const = default;
};

// The account screen: the toolbar and the sections in display order. The password row is kept
// apart as a password record and inserted when the state is made, so showing or hiding the
// password makes a new state from the same fields with another record. Equality covers the four
// fields the state is made from, not the derived sections. In QML: `state.toolbar`,
// `state.sections` (accountSection values).
class AccountState {
    Q_GADGET
    QML_VALUE_TYPE(accountState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar READ toolbar CONSTANT)
    Q_PROPERTY(QVariantList sections READ sectionsVariant CONSTANT)

public:
    using AccountSection = AccountStateSection;
    using PasswordItem = AccountStatePasswordItem;

    // No toolbar, no sections.
    AccountState() = default;
    // `sections`: the sections as built, without the password row; the drawn sections are derived
    // here: with a password record, its row goes second in the first section.
    AccountState(common::presentation::ToolbarState toolbar, std::optional<QString> currentLocale,
                 QList<AccountSection> sections, std::optional<PasswordItem> passwordItem);

    [[nodiscard]] const common::presentation::ToolbarState& toolbar() const { return m_toolbar; }
    // The language the state was built for.
    [[nodiscard]] const std::optional<QString>& currentLocale() const { return m_currentLocale; }
    [[nodiscard]] const QList<AccountSection>& builtSections() const { return m_builtSections; }
    [[nodiscard]] const std::optional<PasswordItem>& passwordItem() const { return m_passwordItem; }
    // What the screen draws.
    [[nodiscard]] const QList<AccountSection>& sections() const { return m_sections; }

    // The same state with the password shown when hidden and hidden when shown (a state without a
    // password record stays as it is).
    [[nodiscard]] AccountState withPasswordToggled() const;

    [[nodiscard]] QVariantList sectionsVariant() const;

    friend bool operator==(const AccountState& a, const AccountState& b)
    {
        return a.m_toolbar == b.m_toolbar && a.m_currentLocale == b.m_currentLocale &&
               a.m_builtSections == b.m_builtSections && a.m_passwordItem == b.m_passwordItem;
    }

private:
    common::presentation::ToolbarState m_toolbar;
    std::optional<QString> m_currentLocale;
    QList<AccountSection> m_builtSections;
    std::optional<PasswordItem> m_passwordItem;
    QList<AccountSection> m_sections;
};

// The password row of `item`: masked ("*" per character, "******" without a password) unless
// shown, with its show or hide icon (none without a password), copy and edit.
[[nodiscard]] AccountInfoItemNew passwordRow(const AccountState::PasswordItem& item);

// The state of the account summary `info`: a back button running `onBack`, the user section
// (the login row when signed in with a login, the sign-in row when signed out) and the account
// section (device id; devices when counted; logs and sign-out when signed in), the password
// record hidden.
[[nodiscard]] AccountState toAccountState(const navigation::AccountInfo& info,
                                          const common::presentation::Callback& onBack);

} // namespace tanvex::app::ui::account
