/*
 * Decides where a request for help leads and gathers the subject, tags and fields that go with it.
 * A request first waits for the desk to be ready, then goes by platform, form setting and open
 * tickets to the ticket list, a questionnaire or a new ticket. The tags are partly built from
 * stored radius flags, which are cleared once they have gone into a request that may create a
 * ticket; they must therefore be read before they are cleared. Email and articles bypass the
 * readiness wait.
 */
#include "common/ui/support/SupportNavigatorImpl.h"

#include "common/core/cache/settings/CNKeys.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/Links.h"
#include "common/core/utils/AppString.h"
#include "common/core/utils/TimeUtils.h"
#include "common/features/account/AccountKeys.h"
#include "common/features/questionnaire/repository/SupportQuestionModel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSupportNavigator, "tanvex.support.navigator")

namespace tanvex::common::support {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// The node at `path` below `root`; none when an index is out of range.
std::optional<questionnaire::SupportQuestionRequest> nodeAt(const questionnaire::SupportQuestionRequest& root,
                                                            std::initializer_list<std::size_t> path)
{
    // Walks by pointer, so only the node found is copied. An empty path gives the root itself.
    const questionnaire::SupportQuestionRequest* node = &root;
    for (const std::size_t index : path) {
        if (index >= node->options.size()) {
            return std::nullopt;
        }
        node = &node->options[index];
    }
    return *node;
}

} // namespace

// A time of 0 means that nothing is recorded, which is what consumeRadiusFlags writes. The window
// is widened to 64 bits before the multiplication, as 3,000,000 seconds in milliseconds would not
// fit 32 bits. The end is included: time 1,000,000 with a window of 60 counts up to 1,060,000.
bool isInsideRadiusWindow(qint64 timeMs, qint32 windowSeconds)
{
    if (timeMs <= 0) {
        return false;
    }
    return utils::now() <= timeMs + qint64(windowSeconds) * 1000;
}

// The last five members are made from m_settings, not from the parameter, which has been moved
// from by then. Members are initialised in the order of their declaration, so m_settings has to be
// declared before them.
SupportNavigatorImpl::SupportNavigatorImpl(
    std::shared_ptr<SupportNavigatorCore> navigator,
    std::shared_ptr<questionnaire::SupportQuestionnaireRepository> supportQuestionnaireRepository,
    std::shared_ptr<utils::LocaleManager> locale, std::shared_ptr<SupportCore> core,
    std::shared_ptr<account::AccountRepository> account, std::shared_ptr<utils::AppInfoProvider> appInfo,
    std::shared_ptr<presentation::ExternalBrowser> browser, std::shared_ptr<const remote_config::ConfigStore> configs,
    std::shared_ptr<utils::LoadingIndicationManager> loading, std::shared_ptr<settings::SettingsStore> settings,
    std::shared_ptr<const utils::AppIdentity> identity, std::shared_ptr<presentation::SnackBarManager> snackBar,
    std::shared_ptr<vpn::VPNConnectionTracker> tracker, std::shared_ptr<SupportReadiness> readiness)
    : m_navigator(std::move(navigator)),
      m_questionnaire(std::move(supportQuestionnaireRepository)),
      m_locale(std::move(locale)),
      m_core(std::move(core)),
      m_account(std::move(account)),
      m_appInfo(std::move(appInfo)),
      m_browser(std::move(browser)),
      m_configs(std::move(configs)),
      m_loading(std::move(loading)),
      m_settings(std::move(settings)),
      m_identity(std::move(identity)),
      m_snackBar(std::move(snackBar)),
      m_tracker(std::move(tracker)),
      m_readiness(std::move(readiness)),
      m_hadRadiusError(m_settings->property(vpn::VPNTrackerKeys::HadRadiusError())),
      m_radiusErrorTime(m_settings->property(vpn::VPNTrackerKeys::RadiusErrorTime())),
      m_emptyRadiusEver(m_settings->property(account::AccountKeys::EmptyRadiusEver())),
      m_emptyRadiusTime(m_settings->property(account::AccountKeys::EmptyRadiusTime())),
      m_radiusErrorWindowSeconds(m_settings->property(settings::CNKeys::RadiusErrorWindowSeconds()))
{
}

// --- readiness and the loading indicator ---

void SupportNavigatorImpl::showCantFetchError()
{
    m_snackBar->showMessage(presentation::SnackBarInfo::error(textResource(AppString::error_cant_fetch_support_chats)));
}

coroutines::Task<bool> SupportNavigatorImpl::awaitReady()
{
    // A desk that is already ready skips both the wait and the loading indicator.
    if (m_readiness->isReady()) {
        co_return true;
    }
    const bool ready = co_await withLoadingIndication(coroutines::withTimeout(ReadinessWaitMs, m_readiness->await()));
    // The error is shown here, so callers simply return on false and must not show it again.
    if (!ready) {
        showCantFetchError();
    }
    co_return ready;
}

template <class T>
coroutines::Task<T> SupportNavigatorImpl::withLoadingIndication(coroutines::Task<T> block)
{
    // When an indicator is already showing, the block runs under that one instead of starting a
    // second.
    if (m_loading->loadingInfo().value()) {
        co_return co_await std::move(block);
    }
    co_return co_await m_loading->withLoading(std::nullopt, std::move(block));
}

coroutines::Task<account::AccountModelPtr> SupportNavigatorImpl::storedAccount()
{
    co_return co_await m_account->account()->get();
}

// --- requests ---

coroutines::Task<void> SupportNavigatorImpl::navigateToSupport(
    std::optional<questionnaire::SupportQuestionRequest> request)
{
    if (!co_await awaitReady()) {
        co_return;
    }
    const utils::Platform platform = m_identity->platform();
    // This branch comes before the form setting and the connection guard, so neither applies here.
    // The question passed in is not used.
    if (utils::isMac(platform)) {
        const QString subject = co_await supportSubject();
        const account::AccountModelPtr account = co_await storedAccount();
        const QStringList tags = co_await supportTags(account, false, {});
        m_core->openSupport(subject, tags, {}, true);
        co_return;
    }
    // Without the form there is no questionnaire to enter, so the passed question is dropped and
    // the ticket list opens.
    if (!m_identity->supportFormEnabled()) {
        co_await withLoadingIndication(openRequestList({}));
        co_return;
    }
    const std::optional<std::chrono::milliseconds> connectedAt = m_tracker->connectionTime().value();
    // The connection time is compared with utils::now(), so both must count milliseconds from the
    // same epoch. No connection time means not recent.
    const bool recent = connectedAt && utils::now() <= connectedAt->count() + ConnectionGuardMs;
    if (utils::isAndroid(platform) && recent && !m_cantGoToSupportShown) {
        // Set so that the pop-up holds back one request only: the next goes through even inside
        // the guard time.
        m_cantGoToSupportShown = true;
        m_navigator->openCantGoToSupportPopUp();
        co_return;
    }
    co_await withLoadingIndication(actualSupportNavigation(std::move(request)));
}

coroutines::Task<void> SupportNavigatorImpl::actualSupportNavigation(
    std::optional<questionnaire::SupportQuestionRequest> request)
{
    const QString language = co_await m_locale->currentLocale();
    const std::optional<QStringList> tickets = co_await m_core->activeTicketIds();
    // No value means that the tickets could not be fetched, which is an error; an empty list means
    // that there are none, and the questionnaire may start.
    if (!tickets) {
        showCantFetchError();
        co_return;
    }
    // An open ticket takes precedence over the questionnaire and the passed question, and creation
    // is switched off.
    if (!tickets->isEmpty()) {
        const account::AccountModelPtr account = co_await storedAccount();
        const QString subject = co_await supportSubject();
        const QStringList tags = co_await supportTags(account, false, {});
        m_core->openSupport(subject, tags, supportFields(account), false);
        co_return;
    }
    // Without a passed question the whole questionnaire is fetched and its root is used.
    const questionnaire::SupportQuestionRequest node =
        request ? std::move(*request) : questionnaire::asRequest(co_await m_questionnaire->questions());
    // A node without options is an end point, so its text becomes the first message of a new
    // ticket. One with options is shown for the user to choose from.
    if (node.options.empty()) {
        const std::optional<QString> message = node.text.text(language);
        if (!message) {
            throw ErrorException(
                Error(ErrorKind::InvalidArgument,
                      QStringLiteral("The support question %1 has no text for %2 or en").arg(node.id, language)));
        }
        co_await createAndOpenNewTicket({node.tag.value_or(QString())}, *message);
    } else {
        m_navigator->openQuestionnaire(node, language);
    }
}

coroutines::Task<void> SupportNavigatorImpl::openRequestList(QStringList extraTags)
{
    const std::optional<QStringList> tickets = co_await m_core->activeTicketIds();
    if (!tickets) {
        showCantFetchError();
        co_return;
    }
    // A new ticket may be created only when none is active.
    const bool allowCreation = tickets->isEmpty();
    const QString subject = co_await supportSubject();
    const account::AccountModelPtr account = co_await storedAccount();
    const QStringList tags = co_await supportTags(account, false, std::move(extraTags));
    m_core->openSupport(subject, tags, {}, allowCreation);
    // The flags are cleared only if this request may create a ticket, and only after supportTags
    // has read them. With a ticket already open they stay for a later request.
    if (allowCreation) {
        co_await consumeRadiusFlags();
    }
}

coroutines::Task<void> SupportNavigatorImpl::createAndOpenNewTicket(QStringList extraTags,
                                                                    std::optional<QString> message)
{
    // Checked here as well because this method can be entered directly, without navigateToSupport.
    if (!co_await awaitReady()) {
        co_return;
    }
    const account::AccountModelPtr account = co_await storedAccount();
    // The ticket list takes over the extra tags, but the message is not passed on.
    if (!m_identity->supportFormEnabled()) {
        co_await openRequestList(std::move(extraTags));
        co_return;
    }
    const QStringList tags = co_await supportTags(account, true, std::move(extraTags));
    const SupportFields fields = supportFields(account);
    // Must follow supportTags: cleared any earlier, the flags would be missing from this ticket's
    // tags.
    co_await consumeRadiusFlags();
    const QString subject = co_await supportSubject();
    co_await m_core->createTicket(subject, tags, fields, message.value_or(QString()));
}

coroutines::Task<void> SupportNavigatorImpl::navigateToAffiliateSupport()
{
    if (!co_await awaitReady()) {
        co_return;
    }
    if (!m_identity->supportFormEnabled()) {
        co_await withLoadingIndication(openRequestList({AffiliateTag}));
        co_return;
    }
    const questionnaire::SupportQuestionRequest root = questionnaire::asRequest(co_await m_questionnaire->questions());
    // Follows the sixth option, its third and then its first, counting from zero. If the
    // questionnaire has no such node, the request is empty and navigateToSupport starts from the
    // root.
    co_await navigateToSupport(nodeAt(root, {5, 2, 0}));
}

coroutines::Task<void> SupportNavigatorImpl::openEmailSupport()
{
    // Needs only the configured address and the mail program, not the desk, so there is no
    // readiness check.
    const QString address = co_await remote_config::emailSupportLink(m_configs);
    const QString subject = co_await supportEmailSubject();
    m_browser->openMail(address, subject);
}

void SupportNavigatorImpl::openArticle(const QString& id)
{
    const QString language = m_locale->locale().value();
    try {
        // Articles are asked for in two locales: a language containing "zh", such as "zh-TW",
        // gives "zh-cn", and everything else, such as "fr", gives "en-us".
        m_core->openArticle(id, language.contains(u"zh") ? QStringLiteral("zh-cn") : QStringLiteral("en-us"));
    } catch (const ErrorException& failure) {
        // Nothing opened: the user is told, not left waiting for a page.
        qCWarning(lcSupportNavigator).noquote() << "the article did not open:" << failure.error().message;
        showCantFetchError();
    }
}

// --- what a desk request carries ---

QString SupportNavigatorImpl::versionText() const
{
    // Version "4.2" with suffix "beta" gives "4.2.beta". A suffix of blanks only counts as none,
    // so no stray dot is left at the end.
    const QString suffix = m_identity->versionSuffix();
    if (suffix.trimmed().isEmpty()) {
        return m_identity->applicationVersion();
    }
    return m_identity->applicationVersion() + u'.' + suffix;
}

// Each stored value is tested by itself, so up to four tags result. With a window of 3600 seconds,
// an error ten minutes ago and its flag set, both error tags are added; two hours after the error
// only the "unknowntime" one remains.
coroutines::Task<QStringList> SupportNavigatorImpl::radiusTags()
{
    const qint32 window = co_await m_radiusErrorWindowSeconds->get();
    const qint64 errorTime = co_await m_radiusErrorTime->get();
    const bool hadError = co_await m_hadRadiusError->get();
    const qint64 emptyTime = co_await m_emptyRadiusTime->get();
    const bool emptyEver = co_await m_emptyRadiusEver->get();
    QStringList tags;
    if (isInsideRadiusWindow(errorTime, window)) {
        tags.append(QStringLiteral("sdkform_radiuserror"));
    }
    if (hadError) {
        tags.append(QStringLiteral("sdkform_radiuserror_unknowntime"));
    }
    if (isInsideRadiusWindow(emptyTime, window)) {
        tags.append(QStringLiteral("sdkform_emptyradius"));
    }
    if (emptyEver) {
        tags.append(QStringLiteral("sdkform_emptyradius_unknowntime"));
    }
    co_return tags;
}

coroutines::Task<void> SupportNavigatorImpl::consumeRadiusFlags()
{
    // Flags and times are reset together, since a value left over would add its tag to the next
    // request. The length of the window is a setting and is left alone.
    co_await m_hadRadiusError->set(false);
    co_await m_radiusErrorTime->set(0);
    co_await m_emptyRadiusEver->set(false);
    co_await m_emptyRadiusTime->set(0);
}

// `form` tells a ticket made through the form from a plain opening of the desk. For a signed-out
// English user the form part is "sdkform", "sdkform_english", "sdkform_signinfalse"; the account
// tags need an account. Without the form that whole part is the single tag "no_sdkform".
coroutines::Task<QStringList> SupportNavigatorImpl::supportTags(account::AccountModelPtr account, bool form,
                                                                QStringList extraTags)
{
    QStringList tags{QStringLiteral("Support")};
    tags.append(m_identity->supportExtraTags());
    tags.append(m_identity->platformSupportKey());
    tags.append(versionText());
    tags.append(co_await radiusTags());
    if (form) {
        tags.append(QStringLiteral("sdkform"));
        tags.append(co_await m_locale->isChinese() ? QStringLiteral("sdkform_chinese")
                                                   : QStringLiteral("sdkform_english"));
        tags.append(account ? QStringLiteral("sdkform_signintrue") : QStringLiteral("sdkform_signinfalse"));
        if (account) {
            tags.append(account->isSampleMail() ? QStringLiteral("sdkform_sampleacc")
                                                : QStringLiteral("sdkform_personacc"));
            // Either kind of active subscription is enough here, whatever its age; supportFields
            // applies a stricter test.
            tags.append(account->hasActiveVip() || account->hasActiveGeneral()
                            ? QStringLiteral("sdkform_subactive_overall")
                            : QStringLiteral("sdkform_subinactive_overall"));
        }
    } else {
        tags.append(QStringLiteral("no_sdkform"));
    }
    // The version without its suffix, followed by the first letter of the metric key: "4.2" and a
    // key starting with "a" give "4.2a".
    tags.append(m_identity->applicationVersion() + m_identity->platformMetricKey().left(1));
    tags.append(extraTags);
    co_return tags;
}

QString SupportNavigatorImpl::supportDeviceInfo() const
{
    if (utils::isAndroid(m_identity->platform())) {
        return m_appInfo->manufacturer();
    }
    return utils::shortDeviceModel(*m_appInfo);
}

// Gives "Support <platform key>: <app> <system version>, <version>, <device id>, <device>", with
// the device id in lower case.
coroutines::Task<QString> SupportNavigatorImpl::supportSubject()
{
    const QString deviceId = (co_await m_appInfo->deviceId()).toLower();
    co_return QStringLiteral("Support ") + m_identity->platformSupportKey() + QStringLiteral(": ") +
        m_identity->appName() + u' ' + m_appInfo->systemVersion() + QStringLiteral(", ") + versionText() +
        QStringLiteral(", ") + deviceId + QStringLiteral(", ") + supportDeviceInfo();
}

coroutines::Task<QString> SupportNavigatorImpl::supportEmailSubject()
{
    const QString deviceId = (co_await m_appInfo->deviceId()).toLower();
    const account::AccountModelPtr account = co_await storedAccount();
    // The mail has no separate login field, so the login goes into the subject ahead of the
    // device. A missing account and a blank login both give "anonymus".
    const QString login =
        account && !account->login().trimmed().isEmpty() ? account->login() : QStringLiteral("anonymus");
    co_return QStringLiteral("Support ") + m_identity->platformSupportKey() + QStringLiteral(": ") +
        m_identity->appName() + u' ' + m_appInfo->systemVersion() + QStringLiteral(", ") + versionText() +
        QStringLiteral(", ") + deviceId + QStringLiteral(", ") + login + QStringLiteral(", ") + supportDeviceInfo();
}

SupportFields SupportNavigatorImpl::supportFields(const account::AccountModelPtr& account) const
{
    if (!account) {
        // Signed out, the login field is sent empty and the subscription field is left out.
        return {{kLoginFieldId, QString()}};
    }
    SupportFields fields;
    QString login = account->phone();
    // The phone number comes first and the email is used only when there is none. A leading "86"
    // is cut from a phone number, so "86123" becomes "123"; an email starting with "86" is left
    // whole.
    if (login.isEmpty()) {
        login = account->email();
    } else if (login.startsWith(u"86")) {
        login = login.mid(2);
    }
    fields.insert(kLoginFieldId, login);
    std::optional<account::AccountModel::SubscriptionModel> record;
    // When both subscriptions are active, the age of the VIP record decides and the general one is
    // not looked at.
    if (account->hasActiveVip()) {
        record = account->vip;
    } else if (account->hasActiveGeneral()) {
        record = account->general;
    }
    // True for an active subscription whose record is less than a day old. With now at 100,000,000
    // the limit is 13,600,000, so a record created at 20,000,000 counts and one at 10,000,000 does
    // not. An older active subscription is therefore sent as "sdkform_subinactive".
    const bool fresh = record && utils::now() - kDayMs < record->createdAt;
    fields.insert(kSubscriptionFieldId,
                  fresh ? QStringLiteral("sdkform_subactive") : QStringLiteral("sdkform_subinactive"));
    return fields;
}

} // namespace tanvex::common::support
