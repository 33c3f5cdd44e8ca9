/*
 * Lets support code run in a test without a real desk, back end or settings storage. The test sets
 * public fields, the code under test calls through the interfaces, and the fakes answer from those
 * fields and append calls of interest to lists the test then reads. Values that can change while
 * being watched sit in state streams. Failures come in two forms: account requests return a failed
 * result, while the desk, the device id and the questionnaire throw. The lists and counters are
 * plain members without a lock, so the test and the code it drives have to use them from one
 * thread.
 */
#pragma once

// Test doubles of what the support services read and call: the desk, the app's support screens,
// the identity, the device facts, the language, the remote configuration and its loader, the
// account, the browser, the questionnaire and the stored messages. Each records what it was
// asked.

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepository.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/text/TextReader.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tanvex::common::support::testing {

namespace co = coroutines;

// A settings value held in a state stream.
template <class T>
class ValueProperty final : public settings::ReadWriteSettingsProperty<T> {
public:
    explicit ValueProperty(T v = T{}) : value(std::move(v)) {}
    [[nodiscard]] co::Flow<T> flow() const override { return value.asFlow(); }
    // The stream is passed by value into a static coroutine, so the task holds its own handle and
    // does not depend on this property still being alive when it is awaited.
    [[nodiscard]] co::Task<T> get() const override { return read(value); }
    // Unlike get, this coroutine reaches the stream through the object, so the property has to
    // stay alive until the task has run. It can be const because only the state behind the stream
    // changes, not the property itself.
    [[nodiscard]] co::Task<void> set(T v) const override
    {
        value.setValue(std::move(v));
        co_return;
    }
    co::MutableStateFlow<T> value;

private:
    static co::Task<T> read(co::MutableStateFlow<T> v) { co_return v.value(); }
};

template <class T>
std::shared_ptr<ValueProperty<T>> valueProperty(T v = T{})
{
    // Each call makes a property with a stream of its own, so two results never share a value,
    // even when they start from the same one.
    return std::make_shared<ValueProperty<T>>(std::move(v));
}

// An identity whose values the test sets.
class TestIdentity final : public utils::AppIdentity {
public:
    // The getters below read these fields at each call, so a test can change a value after it has
    // shared the identity; only an answer the caller has already kept stays as it was.
    utils::Platform platformValue = utils::Platform::MacOS;
    QString version = QStringLiteral("2.4.0");
    QString suffix;
    QString title = QStringLiteral("default");
    bool formEnabled = true;
    QStringList extraTags;

    [[nodiscard]] qint32 analyticsProjectId() const override { return 830; }
    [[nodiscard]] QString apiAppTitle() const override { return title; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return version; }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("test"); }
    [[nodiscard]] utils::ConfigScheme configScheme() const override
    {
        return utils::LegacyConfigScheme{QStringLiteral("test")};
    }
    [[nodiscard]] utils::Platform platform() const override { return platformValue; }
    [[nodiscard]] QStringList supportExtraTags() const override { return extraTags; }
    [[nodiscard]] bool supportFormEnabled() const override { return formEnabled; }
    [[nodiscard]] QString versionSuffix() const override { return suffix; }
};

class FakeAppInfoProvider final : public utils::AppInfoProvider {
public:
    QString id = QStringLiteral("Device-ABC");
    // Contains a part in parentheses, which the rule stated at supportDeviceInfo drops outside
    // Android: "MacBook Pro (14-inch, 2023)" shortens to "MacBook Pro".
    QString model = QStringLiteral("MacBook Pro (14-inch, 2023)");
    QString maker = QStringLiteral("Apple");
    QString system = QStringLiteral("14.2");
    // While set, deviceId throws with this text as the message. Only the presence of a value is
    // tested, so an empty string makes it fail as well.
    std::optional<QString> deviceIdFailure;
    int deviceIdReads = 0;

    [[nodiscard]] QString applicationBundleId() const override { return QStringLiteral("com.corvane.pyrelle"); }
    [[nodiscard]] QString countryCode() const override { return QStringLiteral("DE"); }
    [[nodiscard]] QString deviceModel() const override { return model; }
    [[nodiscard]] std::optional<QString> idfa() const override { return std::nullopt; }
    [[nodiscard]] QString manufacturer() const override { return maker; }
    [[nodiscard]] QString systemLocale() const override { return QStringLiteral("en"); }
    [[nodiscard]] QString systemVersion() const override { return system; }
    co::Task<QString> dateOfInstallation() override { co_return QStringLiteral("2024-01-01"); }
    co::Task<QString> deviceId() override
    {
        // Counted before the failure check, so reads that throw are included: one failed read
        // followed by one good read leaves 2.
        ++deviceIdReads;
        if (deviceIdFailure) {
            throw std::runtime_error(deviceIdFailure->toStdString());
        }
        co_return id;
    }
};

class FakeLocaleManager final : public utils::LocaleManager {
public:
    // Tests may write any language here directly; setLocale is narrower and can only leave "zh" or
    // "en" behind.
    co::MutableStateFlow<QString> language{QStringLiteral("en")};

    [[nodiscard]] co::StateFlow<QString> locale() const override { return language.asStateFlow(); }
    [[nodiscard]] co::Flow<QString> region() const override { return co::flowOf<QString>({QStringLiteral("gb")}); }
    co::Task<bool> isChinese() override { co_return language.value() == u"zh"; }
    co::Task<QString> currentLocale() override { co_return language.value(); }
    // Derived from the language, not from the region stream above, which gives "gb" whatever the
    // language is. Since setRegion does nothing, changing the language is the way to change this
    // answer.
    co::Task<QString> currentRegion() override { co_return utils::countryCodeFromLocale(language.value()); }
    co::Task<void> setLocale(QString lang) override
    {
        // The comparison is exact: "zh" is kept, while "de" and even "zh-cn" end up as "en".
        language.setValue(lang == u"zh" ? lang : QStringLiteral("en"));
        co_return;
    }
    co::Task<void> setRegion(QString) override { co_return; }
};

// The remote configuration's links (appLink) and desk settings; everything else answers empty.
class FakeConfigStore final : public remote_config::ConfigStore {
public:
    // Read by appLink alone; appLinks answers with a default-constructed value and does not
    // reflect what is put in here.
    QMap<QString, QString> links;
    remote_config::SupportModel supportModel = remote_config::SupportModel::Default();

    [[nodiscard]] MutableProperty<std::optional<QString>> appCastUrl() const override
    {
        // The property is created anew on each call, so a value written through it is gone at the
        // next call. A caller that wants to read back what it set has to hold on to the same
        // property. The same goes for mainCohort.
        return valueProperty<std::optional<QString>>(std::nullopt);
    }
    [[nodiscard]] Property<remote_config::AppLinks> appLinks() const override
    {
        return valueProperty<remote_config::AppLinks>();
    }
    [[nodiscard]] Property<QList<remote_config::BannerModel>> banners() const override
    {
        return valueProperty<QList<remote_config::BannerModel>>();
    }
    [[nodiscard]] Property<std::optional<remote_config::InAppUpdateModel>> inAppUpdate() const override
    {
        return valueProperty<std::optional<remote_config::InAppUpdateModel>>(std::nullopt);
    }
    [[nodiscard]] MutableProperty<std::optional<remote_config::MainCohort>> mainCohort() const override
    {
        return valueProperty<std::optional<remote_config::MainCohort>>(std::nullopt);
    }
    [[nodiscard]] Property<QList<remote_config::MenuExtraOptionModel>> menuExtraOptions() const override
    {
        return valueProperty<QList<remote_config::MenuExtraOptionModel>>();
    }
    [[nodiscard]] Property<utils::OverrideImages> overrideImages() const override
    {
        return valueProperty<utils::OverrideImages>();
    }
    [[nodiscard]] Property<remote_config::LocalizedMap> overrideStrings() const override
    {
        return valueProperty<remote_config::LocalizedMap>();
    }
    [[nodiscard]] Property<QStringList> remoteImages() const override { return valueProperty<QStringList>(); }
    [[nodiscard]] Property<bool> white() const override { return valueProperty<bool>(false); }
    [[nodiscard]] co::Task<std::optional<QString>> appLink(QString key) const override
    {
        const auto it = links.constFind(key);
        // A key that is not in the map gives no value, while a key stored with an empty string
        // gives that empty string, so a test can tell the two cases apart.
        co_return it == links.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    [[nodiscard]] co::Task<QStringList> getApiDomains() override { co_return QStringList{}; }
    [[nodiscard]] co::Task<QStringList> getApiDomainsMtls() override { co_return QStringList{}; }
    [[nodiscard]] co::Task<QStringList> getTrackingDomains() const override { co_return QStringList{}; }
    [[nodiscard]] co::Task<bool> isAutoRegistrationEnabled() const override { co_return false; }
    [[nodiscard]] co::Task<remote_config::StringMap> metricParams() const override
    {
        co_return remote_config::StringMap{};
    }
    // Returns a copy of the model as it is when the task runs; later edits to supportModel show up
    // only in a new request.
    [[nodiscard]] co::Task<remote_config::SupportModel> support() const override { co_return supportModel; }
};

// The first configuration is handled once `setUp` completes.
class FakeConfigLoader final : public remote_config::ConfigLoader {
public:
    // Callers of awaitInitialSetup stay suspended until the test completes this signal, which
    // allows checks on what has or has not happened before the configuration arrives. The update
    // methods report success at once and do not complete it.
    co::CompletableSignal setUp;

    co::Task<void> awaitInitialSetup() override { co_await setUp.wait(); }
    co::Task<Result<void>> updateConfigData(std::optional<remote_config::ConfigRequest>) override
    {
        co_return Result<void>{};
    }
    co::Task<Result<void>> updateMainConfigData(std::optional<remote_config::ConfigRequest>) override
    {
        co_return Result<void>{};
    }
};

// The stored account follows `current`; every request to the back end fails.
class FakeAccountRepository final : public account::AccountRepository {
public:
    using R = co::Task<Result<void>>;
    // Null stands for no account. The test changes the account by writing here, since signIn,
    // logout and the other requests fail without touching it.
    co::MutableStateFlow<account::AccountModelPtr> current{nullptr};

    [[nodiscard]] settings::ReadSettingsPropertyPtr<account::AccessTier> accessTier() const override
    {
        // Fixed, not worked out from the current account: an account with a subscription still
        // reads as None here.
        return valueProperty<account::AccessTier>(account::AccessTier::None);
    }
    [[nodiscard]] settings::ReadSettingsPropertyPtr<account::AccountModelPtr> account() const override
    {
        // Wraps the same stream instead of using valueProperty, which would start a separate
        // stream from the present value and miss later changes to the account. Properties handed
        // out earlier therefore keep following it too.
        return std::make_shared<Current>(current);
    }
    // The stream is private and nothing in this class emits into it, so collectors receive no
    // logout from this fake.
    [[nodiscard]] co::SharedFlow<text::TextData> remoteLogouts() const override { return m_logouts; }
    co::Task<void> awaitUserFetching() override { co_return; }
    R signUp(QString, QString, account::AuthMethod, bool) override { return no(); }
    R changeAccountData(QString, QString) override { return no(); }
    R changeEmail(QString) override { return no(); }
    R changePassword(QString, QString) override { return no(); }
    R changePhone(QString) override { return no(); }
    R getAutoRegUser() override { return no(); }
    R getUserByDeviceId() override { return no(); }
    R getUserByToken(QString, bool) override { return no(); }
    // Looks only at the present value: after an account is replaced by null, the answer goes back
    // to false.
    co::Task<bool> hadAccount() override { co_return current.value() != nullptr; }
    R logout() override { return no(); }
    R logoutDevice(QString) override { return no(); }
    R logoutDeviceWithToken(QString, QString) override { return no(); }
    R refreshAccount() override { return no(); }
    R regenerateInviteCode() override { return no(); }
    R registerPromoCode(QString) override { return no(); }
    R restoreEmail(QString) override { return no(); }
    R restoreEmailSetPassword(QString, QString) override { return no(); }
    co::Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override
    {
        co_return failure(ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    co::Task<Result<QString>> restorePhone(QString) override
    {
        co_return failure(ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    R restorePhoneNewPassword(QString, QString) override { return no(); }
    R signIn(QString, QString, account::AuthMethod) override { return no(); }

private:
    class Current final : public settings::ReadSettingsProperty<account::AccountModelPtr> {
    public:
        // Keeps its own handle to the stream, so the property does not refer back to the
        // repository and can outlive it.
        explicit Current(co::MutableStateFlow<account::AccountModelPtr> v) : m_value(std::move(v)) {}
        [[nodiscard]] co::Flow<account::AccountModelPtr> flow() const override { return m_value.asFlow(); }
        [[nodiscard]] co::Task<account::AccountModelPtr> get() const override { return read(m_value); }

    private:
        static co::Task<account::AccountModelPtr> read(co::MutableStateFlow<account::AccountModelPtr> v)
        {
            co_return v.value();
        }
        co::MutableStateFlow<account::AccountModelPtr> m_value;
    };
    // The shared answer of the requests that carry no value. The failure travels inside the result
    // and is not thrown, so callers have to check the result.
    static R no() { co_return failure(ErrorKind::Unsupported, QStringLiteral("fake")); }
    co::MutableSharedFlow<text::TextData> m_logouts;
};

// An account with these values (login: the e-mail, else the phone).
[[nodiscard]] account::AccountModelPtr makeAccount(
    QString email, QString phone = {}, QString token = QStringLiteral("tok-1"),
    std::optional<account::AccountModel::SubscriptionModel> general = std::nullopt,
    std::optional<account::AccountModel::SubscriptionModel> vip = std::nullopt);

class FakeExternalBrowser final : public presentation::ExternalBrowser {
public:
    // Filled by both openUrl and openAndWaitUrl in call order, so an entry alone does not tell
    // which of the two was used.
    QStringList urls;
    // Whether the desktop takes the links (recorded either way).
    bool takes = true;
    struct Mail {
        QString address;
        QString subject;
    };
    QList<Mail> mails;

    void finish() override {}
    bool openUrl(const QString& url) override
    {
        urls.append(url);
        return takes;
    }
    co::Task<bool> openAndWaitUrl(QString url) override
    {
        urls.append(url);
        // Does not consult `takes`: only openUrl can be made to refuse, while this call and
        // openMail report success in any case.
        co_return true;
    }
    bool openMail(const QString& mail, const QString& subject) override
    {
        mails.append({mail, subject});
        return true;
    }
    void openSettings(const QString&) override {}
    bool openSharing(const QString&) override { return true; }
};

// A desk that records every call. activeTicketIds answers `tickets`; fetchComments keeps its
// blocks for the test to call; identify throws while `identifyFailure` is set, openArticle while
// `articleFailure` is.
class FakeSupportCore final : public SupportCore {
public:
    struct Opened {
        QString subject;
        QStringList tags;
        SupportFields fields;
        bool allowCreation = false;
    };
    struct Ticket {
        QString subject;
        QStringList tags;
        SupportFields fields;
        QString autoMessage;
    };
    // Having no list and having an empty list are different answers. The default is a list without
    // tickets; a test that needs the other case assigns std::nullopt.
    std::optional<QStringList> tickets = QStringList{};
    std::optional<QString> identifyFailure;
    bool articleFailure = false;
    QList<remote_config::SupportModel> inits;
    QStringList identities;
    QList<Opened> opened;
    QList<Ticket> created;
    QList<std::pair<QString, QString>> articles;
    std::vector<std::function<void(QList<SupportMessage>)>> fetches;
    // Runs inside identify (to look at what the initializer did before it).
    std::function<void()> onIdentify;

    co::Task<std::optional<QStringList>> activeTicketIds() override { co_return tickets; }
    co::Task<void> createTicket(QString subject, QStringList tags, SupportFields fields, QString autoMessage) override
    {
        // Recorded when the coroutine body runs, with the arguments moved in; openSupport is an
        // ordinary function and records copies before it returns.
        created.append({std::move(subject), std::move(tags), std::move(fields), std::move(autoMessage)});
        co_return;
    }
    void fetchComments(std::function<void(QList<SupportMessage>)> block) override
    {
        // Nothing is delivered here. The test decides when a block runs, in which order and how
        // often, for example calling the second one before the first to imitate late answers. The
        // blocks, with all they capture, stay alive as long as this list holds them.
        fetches.push_back(std::move(block));
    }
    void identify(const QString& id) override
    {
        // The order matters: the hook runs first, then the failure, then the record. During the
        // first call the hook still finds `identities` empty, and an id whose call throws is never
        // listed, although the hook has run for it.
        if (onIdentify) {
            onIdentify();
        }
        if (identifyFailure) {
            throw std::runtime_error(identifyFailure->toStdString());
        }
        identities.append(id);
    }
    void init(const remote_config::SupportModel& zendesk) override { inits.append(zendesk); }
    void openArticle(const QString& articleId, const QString& locale) override
    {
        if (articleFailure) {
            // Thrown before the append, so `articles` holds only the articles that were shown
            // without an error.
            throw ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("The article cannot be shown")));
        }
        articles.append({articleId, locale});
    }
    void openSupport(const QString& subject, const QStringList& tags, const SupportFields& fields,
                     bool allowCreation) override
    {
        opened.append({subject, tags, fields, allowCreation});
    }
    void openTicket(const QString&) override {}
};

class FakeSupportNavigatorCore final : public SupportNavigatorCore {
public:
    // A count, not a flag, so a test can tell a pop-up shown once from one shown again on a later
    // request.
    int cantGoToSupport = 0;
    QList<std::pair<questionnaire::SupportQuestionRequest, QString>> questionnaires;

    void openCantGoToSupportPopUp() override { ++cantGoToSupport; }
    void openQuestionnaire(const questionnaire::SupportQuestionRequest& request, const QString& locale) override
    {
        questionnaires.append({request, locale});
    }
};

// The questionnaire `root`; questions fails with `failure` when it is set.
class FakeQuestionnaireRepository final : public questionnaire::SupportQuestionnaireRepository {
public:
    questionnaire::SupportQuestionModel root;
    std::optional<QString> failure;

    co::Task<questionnaire::SupportQuestionModel> questions() override
    {
        // Tests for the presence of a value, so an empty text fails too. The exception leaves
        // through the task and reaches whoever awaits it, with `failure` as its message.
        if (failure) {
            throw ErrorException(Error(ErrorKind::InvalidArgument, *failure));
        }
        co_return root;
    }
};

// Stored messages in memory; `log` lists the calls ("delete", "save:<ids>").
class FakeSupportRepository final : public SupportRepository {
public:
    QList<SupportMessage> stored;
    QStringList log;

    [[nodiscard]] co::Flow<SupportMessageResult> lastUnreadSupportMessage() override
    {
        // Fixed answers: neither this stream nor unreadCount looks at `stored`, so saving messages
        // does not change what they emit.
        return co::flowOf<SupportMessageResult>({SupportMessageResult::Empty{}});
    }
    [[nodiscard]] co::Flow<qint32> unreadCount() override { return co::flowOf<qint32>({0}); }
    co::Task<void> deleteMessages() override
    {
        stored.clear();
        // Logged even when there was nothing to delete. As saves go to the same list, a test can
        // check the order of the two, such as "delete" followed by "save:7".
        log.append(QStringLiteral("delete"));
        co_return;
    }
    co::Task<void> readChats(QStringList) override { co_return; }
    co::Task<void> saveMessages(QList<SupportMessage> messages) override
    {
        // The ids are collected before the list is moved away below. Messages 7 and 9 are logged
        // as "save:7,9", and an empty list as "save:".
        QStringList ids;
        for (const auto& m : messages) {
            ids.append(QString::number(m.id));
        }
        log.append(QStringLiteral("save:") + ids.join(u','));
        // Replaces the earlier messages and does not merge: saving 7 and then 9 leaves only 9.
        stored = std::move(messages);
        co_return;
    }
};

// Literals read as they are, resources as their key.
class FakeTextReader final : public presentation::TextReader {
public:
    co::Task<Result<QString>> readText(std::optional<text::TextData> text) override
    {
        // No text reads as an empty string and still counts as success, so this reader does not
        // exercise a caller's failure path.
        co_return text ? text::toString(*text) : QString();
    }
};

} // namespace tanvex::common::support::testing
