/*
 * Answers support requests by opening web pages. Both openSupport and createTicket launch the same
 * static coroutine, which reads the form's link and the login, builds the address and hands it to
 * the browser. Articles take another path: the page loads in a hidden window of the shared help
 * windows, is cleaned up by a script and is then revealed, with the browser as the fallback. Both
 * paths check the address before anything is opened.
 */
#include "common/ui/support/SupportCoreImpl.h"

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/Links.h"
#include "common/features/support/desk/SupportDeskKeys.h"
#include "common/ui/support/HelpWindows.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcSupportDesk, "tanvex.support.desk")

namespace tanvex::common::support {

namespace {

// True for the empty text too, since no character fails the test. One other character is enough
// for false, so "+123" is not all digits.
bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Percent-encodes everything but the unreserved characters and "@"; "+" is encoded too (a form
// decoder would read it as a blank).
QString encoded(const QString& value)
{
    // Never the null text: an empty value still gets its "=".
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "@")) + QLatin1StringView("");
}

coroutines::Task<void> revealCleanedArticle(QPointer<platform::webwindow::WebWindowController> controller)
{
    // The window may be closed before the page is ready or during the delay. The guarded pointer
    // turns null then, which is why it is tested again after the wait.
    if (!controller) {
        co_return;
    }
    controller->executeJs(SupportCoreImpl::ArticleCleanUpScript);
    co_await coroutines::delay(SupportCoreImpl::RevealDelayMs);
    if (controller) {
        controller->setWebViewHidden(false);
    }
}

} // namespace

SupportCoreImpl::SupportCoreImpl(std::shared_ptr<presentation::ExternalBrowser> browser,
                                 std::shared_ptr<const remote_config::ConfigStore> configStore,
                                 std::shared_ptr<utils::AppInfoProvider> info,
                                 std::shared_ptr<const utils::AppIdentity> identity,
                                 std::shared_ptr<account::AccountRepository> account,
                                 std::optional<QString> helpCenterRoot, coroutines::CoroutineScope scope,
                                 std::shared_ptr<presentation::OpenFailureNotice> notice)
    : m_browser(std::move(browser)),
      m_notice(std::move(notice)),
      m_configStore(std::move(configStore)),
      m_info(std::move(info)),
      m_identity(std::move(identity)),
      m_account(std::move(account)),
      m_helpCenterRoot(helpCenterRoot ? std::move(*helpCenterRoot) : storedHelpCenterRoot()),
      m_scope(std::move(scope))
{
}

QString SupportCoreImpl::storedHelpCenterRoot()
{
    const auto& key = SupportDeskKeys::HelpCenterRoot();
    // An empty stored value counts as not set, so clearing the setting brings the default back.
    const std::optional<QString> stored = settings::ObservableSettings::standard()->getStringOrNull(key.key());
    return stored && !stored->isEmpty() ? *stored : *key.defaultValue();
}

std::optional<QString> SupportCoreImpl::supportFormAddress(const QString& link, const QString& version,
                                                           const QString& login, const QString& helpCenterRoot)
{
    QUrl url(link);
    if (!platform::webwindow::HelpPagePolicy::isHelpAddress(url)) {
        return std::nullopt;
    }
    // Items already in the link's query are kept and come first. With "a=1" in the link, version
    // "2.0" and login "0" on the help centre's site, the query becomes "a=1&version=2.0&phone=0".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("version"), encoded(version));
    if (platform::webwindow::HelpPagePolicy::isInside(QUrl(helpCenterRoot), url)) {
        query.addQueryItem(allDigits(login) ? QStringLiteral("phone") : QStringLiteral("email"), encoded(login));
    }
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Static and given its own copies of the pointers and the root, so the launched job does not
// depend on the object that started it.
coroutines::Task<void> SupportCoreImpl::openSupportForm(std::shared_ptr<presentation::ExternalBrowser> browser,
                                                        std::shared_ptr<presentation::OpenFailureNotice> notice,
                                                        std::shared_ptr<const remote_config::ConfigStore> configStore,
                                                        std::shared_ptr<const utils::AppIdentity> identity,
                                                        std::shared_ptr<account::AccountRepository> account,
                                                        QString helpCenterRoot)
{
    const QString link = co_await remote_config::webSupportLink(configStore);
    const account::AccountModelPtr stored = co_await account->account()->get();
    // Without an account the login is "0", which is all digits and so goes out as "phone".
    const QString login = stored ? stored->login() : QStringLiteral("0");
    const std::optional<QString> address =
        supportFormAddress(link, identity->applicationVersion(), login, helpCenterRoot);
    if (!address) {
        if (notice) {
            notice->cannotOpenLink();
        }
        throw ErrorException(
            Error(ErrorKind::InvalidArgument, QStringLiteral("The support form's link is not an https address")));
    }
    if (!browser->openUrl(*address)) {
        throw ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("The support form could not be opened")));
    }
}

void SupportCoreImpl::openSupport(const QString&, const QStringList&, const SupportFields&, bool)
{
    // The subject, tags and fields are not used, as the form's address carries only the version
    // and the login. A failure arises in the launched job and does not reach this caller.
    m_scope.launch(openSupportForm(m_browser, m_notice, m_configStore, m_identity, m_account, m_helpCenterRoot));
}

coroutines::Task<void> SupportCoreImpl::createTicket(QString, QStringList, SupportFields, QString)
{
    // The task completes once the job is launched, not when the form has opened.
    m_scope.launch(openSupportForm(m_browser, m_notice, m_configStore, m_identity, m_account, m_helpCenterRoot));
    co_return;
}

void SupportCoreImpl::openArticle(const QString& articleId, const QString& locale)
{
    // The root must end in "/", since nothing is put between it and the locale: a root ending in
    // "/hc/", locale "en-us" and id "12" give "/hc/en-us/articles/12".
    const QString address = m_helpCenterRoot + locale + QStringLiteral("/articles/") + articleId;
    // Strict parsing refuses a malformed id or locale instead of repairing it.
    if (!platform::webwindow::HelpPagePolicy::isHelpAddress(QUrl(address, QUrl::StrictMode))) {
        throw ErrorException(
            Error(ErrorKind::InvalidArgument, QStringLiteral("The help-centre article is not an https address")));
    }
    // The load callback has to exist before open() returns the controller it needs. Both share
    // this holder, which is filled on return and read when the page has loaded. It holds a guarded
    // pointer, so the callback does not keep the controller alive.
    auto controller = std::make_shared<QPointer<platform::webwindow::WebWindowController>>();
    *controller = HelpWindows::shared().open(
        address, [controller, scope = m_scope]() { scope.launch(revealCleanedArticle(*controller)); }, m_scope,
        [browser = m_browser](const QUrl& link) { return browser->openUrl(link.toString(QUrl::FullyEncoded)); });
    if (!*controller) {
        // No window: the desktop's browser shows the article instead, and the user is told why
        // (the browser tells them itself when no program opens it).
        qCWarning(lcSupportDesk) << "no help window could be made; the article opens in the browser";
        if (!m_browser->openUrl(address)) {
            qCWarning(lcSupportDesk) << "the browser did not open the article either";
        } else if (m_notice) {
            m_notice->cannotOpenHelpWindow();
        }
    }
}

} // namespace tanvex::common::support
