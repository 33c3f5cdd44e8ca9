#include "app/ui/account/account/model/AccountState.h"

#include "app/images/AppImageData.h"
#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/icons/AppVectorIcons.h"

#include <algorithm>

namespace tanvex::app::ui::account {

using common::icons::AppVectorIcons;
using common::images::ImageData;
using common::presentation::AppColors;
using common::text::TextData;
using common::text::TextString;
using Actions = AccountItemTrailingContent::Actions;
using Clickable = AccountItemTrailingContent::Clickable;

namespace {

ImageData vectorIcon(AppVectorIcons icon)
{
    return common::icons::imageData(icon);
}

AccountItemAction copyButton(AccountAction action)
{
    return {vectorIcon(AppVectorIcons::Copy), action};
}

AccountItemAction editButton(AccountAction action)
{
    return {vectorIcon(AppVectorIcons::Edit), action};
}

bool hasText(const std::optional<QString>& text)
{
    return text && !navigation::isBlank(*text);
}

} // namespace

QString toString(AccountAction action)
{
    switch (action) {
    case AccountAction::Logout: return QStringLiteral("Logout");
    case AccountAction::Devices: return QStringLiteral("Devices");
    case AccountAction::ChangeLogin: return QStringLiteral("ChangeLogin");
    case AccountAction::CopyLogin: return QStringLiteral("CopyLogin");
    case AccountAction::ChangePassword: return QStringLiteral("ChangePassword");
    case AccountAction::CopyPassword: return QStringLiteral("CopyPassword");
    case AccountAction::ToggleVisibilityPassword: return QStringLiteral("ToggleVisibilityPassword");
    case AccountAction::SignIn: return QStringLiteral("SignIn");
    case AccountAction::SignUp: return QStringLiteral("SignUp");
    case AccountAction::ChangeLanguage: return QStringLiteral("ChangeLanguage");
    case AccountAction::CopyDeviceId: return QStringLiteral("CopyDeviceId");
    case AccountAction::SendLogs: return QStringLiteral("SendLogs");
    }
    return {};
}

common::presentation::Color AccountInfoItemNew::tint() const
{
    if (action) {
        if (const auto* clickable = action->as<Clickable>()) {
            return clickable->tint;
        }
    }
    return AppColors::Default.white;
}

QString AccountInfoItemNew::trailing() const
{
    if (!action) {
        return QStringLiteral("none");
    }
    return action->as<Actions>() ? QStringLiteral("actions") : QStringLiteral("clickable");
}

QVariantList AccountInfoItemNew::actionsVariant() const
{
    QVariantList out;
    if (action) {
        if (const auto* actions = action->as<Actions>()) {
            for (const AccountItemAction& button : actions->actions) {
                out.append(QVariant::fromValue(button));
            }
        }
    }
    return out;
}

int AccountInfoItemNew::clickAction() const
{
    if (action) {
        if (const auto* clickable = action->as<Clickable>()) {
            return static_cast<int>(clickable->action);
        }
    }
    return -1;
}

QVariant AccountInfoItemNew::iconVariant() const
{
    if (action) {
        if (const auto* clickable = action->as<Clickable>(); clickable && clickable->icon) {
            return QVariant::fromValue(*clickable->icon);
        }
    }
    return {};
}

QVariantList AccountStateSection::itemsVariant() const
{
    QVariantList out;
    out.reserve(items.size());
    for (const AccountInfoItemNew& item : items) {
        out.append(QVariant::fromValue(item));
    }
    return out;
}

AccountInfoItemNew passwordRow(const AccountState::PasswordItem& item)
{
    QList<AccountItemAction> buttons;
    if (item.password) {
        // The icon shows what a tap does.
        buttons.append({ImageData(imageData(item.visible ? AppFiles::ic_hide : AppFiles::ic_show)),
                        AccountAction::ToggleVisibilityPassword});
    }
    buttons.append(copyButton(AccountAction::CopyPassword));
    buttons.append(editButton(AccountAction::ChangePassword));
    QString shown;
    if (item.visible && item.password) {
        shown = *item.password;
    } else {
        shown = QString(item.password ? item.password->size() : 6, u'*');
    }
    return {textData(AppString::account_user_info_password), TextData(TextString{shown}), Actions{buttons}};
}

AccountState::AccountState(common::presentation::ToolbarState toolbar, std::optional<QString> currentLocale,
                           QList<AccountSection> sections, std::optional<PasswordItem> passwordItem)
    : m_toolbar(std::move(toolbar)),
      m_currentLocale(std::move(currentLocale)),
      m_builtSections(std::move(sections)),
      m_passwordItem(std::move(passwordItem)),
      m_sections(m_builtSections)
{
    if (!m_passwordItem || m_sections.isEmpty()) {
        return;
    }
    // Second in the first section: after the login or sign-in row. A first section without rows
    // (signed in without a login) gets it as its only row.
    QList<AccountInfoItemNew>& first = m_sections.first().items;
    first.insert(std::min<qsizetype>(1, first.size()), passwordRow(*m_passwordItem));
}

AccountState AccountState::withPasswordToggled() const
{
    std::optional<PasswordItem> toggled = m_passwordItem;
    if (toggled) {
        toggled->visible = !toggled->visible;
    }
    return AccountState(m_toolbar, m_currentLocale, m_builtSections, toggled);
}

QVariantList AccountState::sectionsVariant() const
{
    QVariantList out;
    out.reserve(m_sections.size());
    for (const AccountSection& section : m_sections) {
        out.append(QVariant::fromValue(section));
    }
    return out;
}

AccountState toAccountState(const navigation::AccountInfo& info, const common::presentation::Callback& onBack)
{
    const TextData title = textData(AppString::profile_screen_title);
    common::presentation::ToolbarState toolbar(title, navigation::backToolbarAction(onBack), std::nullopt, title);

    AccountState::AccountSection user{textData(AppString::user_info_header), {}};
    if (info.loggedIn) {
        if (info.login) {
            user.items.append(
                {textData(hasText(info.email) ? AppString::account_user_info_email
                                              : AppString::account_user_info_phone),
                 TextData(TextString{*info.login}),
                 Actions{{copyButton(AccountAction::CopyLogin), editButton(AccountAction::ChangeLogin)}}});
        }
    } else {
        user.items.append(
            {textData(AppString::account_user_info_sign_in), std::nullopt, Clickable{AccountAction::SignUp}});
    }

    AccountState::AccountSection account{textData(AppString::account_info_header), {}};
    account.items.append({textData(AppString::account_account_info_device_id), TextData(TextString{info.deviceId}),
                          Actions{{copyButton(AccountAction::CopyDeviceId)}}});
    if (info.devicesCount) {
        account.items.append(
            {textData(AppString::account_user_info_devices),
             textDataWithArgs(AppString::account_user_info_devices_count, {QString::number(*info.devicesCount)}),
             Clickable{AccountAction::Devices}});
    }
    if (info.loggedIn) {
        account.items.append(
            {textData(AppString::account_account_info_send_logs), std::nullopt,
             Clickable{AccountAction::SendLogs, AppColors::Default.white, vectorIcon(AppVectorIcons::Send)}});
        account.items.append(
            {textData(AppString::account_account_info_logout), std::nullopt,
             Clickable{AccountAction::Logout, AppColors::Default.error, vectorIcon(AppVectorIcons::Logout)}});
    }

    return AccountState(std::move(toolbar), info.locale, {std::move(user), std::move(account)},
                        AccountState::PasswordItem{info.password, false});
}

} // namespace tanvex::app::ui::account
