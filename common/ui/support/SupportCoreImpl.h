#pragma once

#include "common/core/app/App.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/presentation/platform/ExternalBrowser.h"

#include <memory>
#include <optional>

namespace tanvex::common::support {

// The desktop's support desk, reached through web pages only: the support form opens in the
// default browser, help-centre articles in a window of the app. There are no tickets and no
// comments; configuring and identifying change nothing.
// The help centre is reached over https only: an article of a root that is not https opens
// nowhere, and the user's login goes to the support form only when the form is on the help
// centre's own site. When the article window cannot be made (the web engine cannot start here,
// or the window's request filter is missing), the article opens in the desktop's browser and
// `notice` tells the user so; links that leave an article go there too.
class SupportCoreImpl final : public SupportCore {
public:
    // Removes the help centre's navigation around the article before the page is shown.
    static inline const QString ArticleCleanUpScript = QStringLiteral(
        "document\n"
        "    .querySelectorAll('.header,.sub-nav,.article-sidebar,.article-subscribe,footer,.article-relatives')\n"
        "    .forEach(el => el.remove());");
    static constexpr qint64 RevealDelayMs = 100;

    // `helpCenterRoot`: the help centre up to and including "/hc/" (default: the stored setting
    // help_center_root, else the built-in address). The support-form jobs and the articles'
    // load watches run in `scope`.
    SupportCoreImpl(std::shared_ptr<presentation::ExternalBrowser> browser,
                    std::shared_ptr<const remote_config::ConfigStore> configStore,
                    std::shared_ptr<utils::AppInfoProvider> info, std::shared_ptr<const utils::AppIdentity> identity,
                    std::shared_ptr<account::AccountRepository> account,
                    std::optional<QString> helpCenterRoot = std::nullopt,
                    coroutines::CoroutineScope scope = app::applicationScope(),
                    std::shared_ptr<presentation::OpenFailureNotice> notice = nullptr);

    coroutines::Task<std::optional<QStringList>> activeTicketIds() override { co_return QStringList{}; }
    // Files nothing: opens the support form, as openSupport does.
    coroutines::Task<void> createTicket(QString subject, QStringList tags, SupportFields fields,
                                        QString autoMessage) override;
    void fetchComments(std::function<void(QList<SupportMessage>)>) override {}
    void identify(const QString& id) override { m_identifiedId = id; }
    void init(const remote_config::SupportModel&) override {}
    // Opens the article in a new window, shown once it has loaded and been cleaned up (see above
    // for where else it goes); throws for an article that is not an https address.
    void openArticle(const QString& articleId, const QString& locale) override;
    // Opens the support form with the app version and the login; returns at once.
    void openSupport(const QString& subject, const QStringList& tags, const SupportFields& fields,
                     bool allowCreation) override;
    void openTicket(const QString&) override {}

    // The support form's address: `link` with "version" and then "phone" (a login of digits
    // only, the empty one included) or "email" added to its query, values percent-encoded. The
    // login is added only when `link` is on the site of `helpCenterRoot` (https, the same host and
    // port); a link that is not https with a host gives none.
    [[nodiscard]] static std::optional<QString> supportFormAddress(const QString& link, const QString& version,
                                                                   const QString& login, const QString& helpCenterRoot);
    // The help-centre root of the settings, else the built-in one.
    [[nodiscard]] static QString storedHelpCenterRoot();
    [[nodiscard]] const QString& helpCenterRoot() const { return m_helpCenterRoot; }

private:
    static coroutines::Task<void> openSupportForm(std::shared_ptr<presentation::ExternalBrowser> browser,
                                                  std::shared_ptr<presentation::OpenFailureNotice> notice,
                                                  std::shared_ptr<const remote_config::ConfigStore> configStore,
                                                  std::shared_ptr<const utils::AppIdentity> identity,
                                                  std::shared_ptr<account::AccountRepository> account,
                                                  QString helpCenterRoot);

    std::shared_ptr<presentation::ExternalBrowser> m_browser;
    // Told when the configuration's support form is refused (not https): nothing opens then.
    std::shared_ptr<presentation::OpenFailureNotice> m_notice;
    std::shared_ptr<const remote_config::ConfigStore> m_configStore;
    std::shared_ptr<utils::AppInfoProvider> m_info;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    std::shared_ptr<account::AccountRepository> m_account;
    // The id of the latest identify(); read by nothing, never logged (it holds the token).
    std::optional<QString> m_identifiedId;
    QString m_helpCenterRoot;
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::support
