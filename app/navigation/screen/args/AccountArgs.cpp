/*
 * Builds the argument values of the account and sign-up screens. toAccountInfo condenses a stored
 * account into an AccountInfo, whose constructor derives the login from e-mail and phone;
 * AccountArgs then carries that summary. The blank test decides which of the two becomes the
 * login.
 */
#include "app/navigation/screen/args/AccountArgs.h"

#include <algorithm>
#include <tuple>

namespace tanvex::app::navigation {

namespace {

bool isBlankChar(char16_t c)
{
    // Looks at single UTF-16 units. U+0085 and U+200B are outside the set and count as text.
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace

bool isBlank(QStringView text)
{
    // all_of is true for an empty range, so empty text is blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isBlankChar(c.unicode()); });
}

AccountInfo::AccountInfo(QString deviceId, bool loggedIn, std::optional<QString> email, std::optional<QString> phone,
                         std::optional<QString> password, std::optional<QString> locale,
                         std::optional<std::int32_t> devicesCount)
    : deviceId(std::move(deviceId)),
      loggedIn(loggedIn),
      email(std::move(email)),
      phone(std::move(phone)),
      password(std::move(password)),
      locale(std::move(locale)),
      devicesCount(devicesCount),
      login(derivedLogin())
{
}

// Reads the fields, not the moved-from parameters; login is declared last, so email and phone are
// already set when the constructor calls this.
std::optional<QString> AccountInfo::derivedLogin() const
{
    // An e-mail of two spaces gives the phone, which may itself be absent.
    if (isBlank(email.value_or(QString()))) {
        return phone;
    }
    return email;
}

std::int32_t AccountInfo::hashCode() const
{
    return common::text::recordHash(fields());
}

QString AccountInfo::toString() const
{
    // A named variable because std::tie needs one; the order below must match fieldNames().
    const std::optional<QString> shownPassword = maskedSecret(password);
    return common::text::recordText(u"AccountInfo", fieldNames(),
                                    std::tie(deviceId, loggedIn, email, phone, shownPassword, locale, devicesCount));
}

AccountInfo toAccountInfo(const common::account::AccountModelPtr& account, const QString& locale,
                          const QString& deviceId)
{
    if (!account) {
        return AccountInfo(deviceId, false, std::nullopt, std::nullopt, std::nullopt, locale, std::nullopt);
    }
    // Three devices, one with logoutStatus set, give 2.
    const auto signedIn = std::count_if(account->devices.begin(), account->devices.end(),
                                        [](const auto& device) { return !device.logoutStatus; });
    return AccountInfo(deviceId, true, account->user.email, account->user.phone, account->user.password, locale,
                       static_cast<std::int32_t>(signedIn));
}

AccountArgs::AccountArgs(AccountInfo info) : info(std::move(info))
{
}

// AccountInfo's default constructor is private, so its friend JsonAccess makes the empty value.
AccountArgs::AccountArgs() : info(common::json::JsonAccess::make<AccountInfo>())
{
}

SignUpArgs::SignUpArgs(common::account::AuthMethod method, bool hasAccount, bool hadAccount, bool promoEnabled)
    : method(method), hasAccount(hasAccount), hadAccount(hadAccount), promoEnabled(promoEnabled)
{
}

} // namespace tanvex::app::navigation
