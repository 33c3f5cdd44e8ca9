#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace tanvex::common::utils {

// Opens the web account page in the external browser, signed in when the account has a token.
// The token goes only to the service's own web site: the remote configuration may name any link,
// and a link elsewhere opens without it.
class AppWebLauncher {
public:
    // The stored account's access token (none when signed out).
    using AccountToken = std::function<coroutines::Task<std::optional<QString>>()>;
    // The web sign-in link of the remote configuration (else its built-in default).
    using WebSignInLink = std::function<coroutines::Task<QString>()>;
    // Opens a URL with the user's default handler.
    using OpenUrl = std::function<void(const QString&)>;

    // `serviceWebSite`: an address on the service's own web site (its https host and port; none:
    // the token goes nowhere).
    AppWebLauncher(AccountToken account, WebSignInLink configs, OpenUrl browser, QString serviceWebSite = {});

    // Throws ErrorException (and opens nothing) when the link is no URL.
    coroutines::Task<void> invoke();

    // The link to open: with a token that is not blank and a link on `serviceWebSite` (https, the
    // same host and port), the link with the path segment "profile" and the query parameter
    // "xvrsh" = the token; otherwise the link itself.
    [[nodiscard]] static Result<QString> accountPageUrl(const QString& link, const QString& token,
                                                        const QString& serviceWebSite);

private:
    AccountToken m_account;
    WebSignInLink m_configs;
    OpenUrl m_browser;
    QString m_serviceWebSite;
};

} // namespace tanvex::common::utils
