/*
 * Lets a test drive navigation code by hand: state goes in through public fields, and calls come
 * out as counters and lists. Values that change over time sit in observable flows or in property
 * objects held by shared pointer, so code that already holds one works with what the test writes
 * later. Operations such as connecting or selecting a server do not move that state; the test does
 * it. Where a fake has a gate, the call is recorded first, then waits, then answers, so a test can
 * inspect a request that is still pending. The counters and lists are plain members without
 * locking.
 */
#pragma once

// Test doubles of what the navigation routes read: settings-like values, the remote
// configuration, the account, the server catalogue, the VPN, the language, platform services,
// the browser, the support desk and argument providers. Each records what it was asked.

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersListHolder.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/text/TextReader.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tanvex::app::navigation::testing {

namespace co = common::coroutines;
using common::Result;

// A settings value whose reads are counted; `failure`, when set, is thrown by get.
template <class T>
class FakeProperty final : public common::settings::ReadWriteSettingsProperty<T> {
public:
    explicit FakeProperty(T v = T{}) : value(std::move(v)) {}
    // Observing the value is neither counted in `reads` nor affected by `failure`; both belong to
    // get alone.
    [[nodiscard]] co::Flow<T> flow() const override { return value.asFlow(); }
    // The coroutine receives a raw pointer and does not share ownership, so the property has to
    // outlive the task returned here. The same holds for set.
    [[nodiscard]] co::Task<T> get() const override { return read(this); }
    [[nodiscard]] co::Task<void> set(T v) const override { return write(this, std::move(v)); }

    // Holds the current value for get, set and flow alike. A test can write to it directly, which
    // has the same effect as set.
    co::MutableStateFlow<T> value;
    // Mutable because get is const and read works through a const pointer, yet the count must
    // still rise.
    mutable int reads = 0;
    // Stays in force until the test resets it, so every get in between throws.
    std::optional<QString> failure;

private:
    static co::Task<T> read(const FakeProperty* self)
    {
        // Counted before the failure check, so a read that throws counts too: two gets with
        // `failure` set leave `reads` two higher.
        ++self->reads;
        if (self->failure) {
            throw std::runtime_error(self->failure->toStdString());
        }
        co_return self->value.value();
    }
    static co::Task<void> write(const FakeProperty* self, T v)
    {
        // Writes ignore `failure`, so a property whose reads throw can still be given a new value.
        // That value is returned once `failure` is reset.
        self->value.setValue(std::move(v));
        co_return;
    }
};

template <class T>
using FakePropertyPtr = std::shared_ptr<FakeProperty<T>>;

template <class T>
FakePropertyPtr<T> property(T value = T{})
{
    // Each call creates an independent property. To watch or change one later, keep the returned
    // pointer; another call does not find it again.
    return std::make_shared<FakeProperty<T>>(std::move(value));
}

// The remote configuration: links, banners and the main cohort; the rest answers empty.
class FakeConfigStore final : public common::remote_config::ConfigStore {
public:
    // Kept as the concrete fake type so that a test can reach `value`, `reads` and `failure`,
    // while appLinks returns the same object through its interface. `bannerList` and `cohort` work
    // the same way.
    FakePropertyPtr<common::remote_config::AppLinks> links = property<common::remote_config::AppLinks>();
    FakePropertyPtr<QList<common::remote_config::BannerModel>> bannerList =
        property<QList<common::remote_config::BannerModel>>();
    FakePropertyPtr<std::optional<common::remote_config::MainCohort>> cohort =
        property<std::optional<common::remote_config::MainCohort>>(std::nullopt);
    // Links under keys that name no link type ("share", say), answered by appLink.
    QMap<QString, QString> keyedLinks;

    [[nodiscard]] MutableProperty<std::optional<QString>> appCastUrl() const override
    {
        // A new property per call: what a caller writes into it is gone on the next call.
        // mainCohort differs in that it returns the one stored object, so a written cohort
        // persists and can be checked.
        return property<std::optional<QString>>(std::nullopt);
    }
    [[nodiscard]] Property<common::remote_config::AppLinks> appLinks() const override { return links; }
    [[nodiscard]] Property<QList<common::remote_config::BannerModel>> banners() const override { return bannerList; }
    [[nodiscard]] Property<std::optional<common::remote_config::InAppUpdateModel>> inAppUpdate() const override
    {
        return property<std::optional<common::remote_config::InAppUpdateModel>>(std::nullopt);
    }
    [[nodiscard]] MutableProperty<std::optional<common::remote_config::MainCohort>> mainCohort() const override
    {
        return cohort;
    }
    [[nodiscard]] Property<QList<common::remote_config::MenuExtraOptionModel>> menuExtraOptions() const override
    {
        return property<QList<common::remote_config::MenuExtraOptionModel>>();
    }
    [[nodiscard]] Property<common::utils::OverrideImages> overrideImages() const override
    {
        return property<common::utils::OverrideImages>();
    }
    [[nodiscard]] Property<common::remote_config::LocalizedMap> overrideStrings() const override
    {
        return property<common::remote_config::LocalizedMap>();
    }
    [[nodiscard]] Property<QStringList> remoteImages() const override { return property<QStringList>(); }
    [[nodiscard]] Property<bool> white() const override { return property<bool>(false); }
    // The entry of `keyedLinks` under the key, else the entry of `links` whose link type has it.
    [[nodiscard]] co::Task<std::optional<QString>> appLink(QString key) const override
    {
        // Looked up first, so an entry here wins even when the key also names a link type. With
        // "share" stored here, the search ends without consulting `links`.
        if (const auto it = keyedLinks.constFind(key); it != keyedLinks.constEnd()) {
            co_return *it;
        }
        const std::optional<common::remote_config::LinkType> type = common::remote_config::linkTypeForId(key);
        // Takes the flow's current content directly, not through get, so this path neither raises
        // `links->reads` nor throws `links->failure`. A key that matches no link type gives
        // nullopt.
        co_return type ? links->value.value().value(*type) : std::nullopt;
    }
    [[nodiscard]] co::Task<QStringList> getApiDomains() override { co_return QStringList{}; }
    [[nodiscard]] co::Task<QStringList> getApiDomainsMtls() override { co_return QStringList{}; }
    [[nodiscard]] co::Task<QStringList> getTrackingDomains() const override { co_return QStringList{}; }
    [[nodiscard]] co::Task<bool> isAutoRegistrationEnabled() const override { co_return false; }
    [[nodiscard]] co::Task<common::remote_config::StringMap> metricParams() const override
    {
        co_return common::remote_config::StringMap{};
    }
    [[nodiscard]] co::Task<common::remote_config::SupportModel> support() const override
    {
        co_return common::remote_config::SupportModel::Default();
    }
};

// The stored account and "HasEverHadAccount"; every request to the back end fails (refreshes
// are counted). `logouts` is the stream of remote sign-out messages.
class FakeAccountRepository final : public common::account::AccountRepository {
public:
    using R = co::Task<Result<void>>;
    // Starts as a null pointer, meaning no account. Since account() returns this same object,
    // putting a makeAccount result into its `value` also reaches code that fetched the property
    // earlier.
    FakePropertyPtr<common::account::AccountModelPtr> stored = property<common::account::AccountModelPtr>(nullptr);
    // Independent of `stored`: hadAccount reports this flag as it is, so a test can combine an
    // empty account with an earlier one, or the reverse.
    bool hadAccountBefore = false;
    int refreshes = 0;
    co::MutableSharedFlow<common::text::TextData> logouts;

    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<common::account::AccessTier> accessTier() const override
    {
        // The tier is not derived from `stored`; it stays None even after a test has put an
        // account there.
        return property<common::account::AccessTier>(common::account::AccessTier::None);
    }
    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<common::account::AccountModelPtr> account() const override
    {
        return stored;
    }
    [[nodiscard]] co::SharedFlow<common::text::TextData> remoteLogouts() const override { return logouts; }
    // Finishes without waiting for anything, so code that awaits the fetch goes on with whatever
    // `stored` holds at that point.
    co::Task<void> awaitUserFetching() override { co_return; }
    R signUp(QString, QString, common::account::AuthMethod, bool) override { return no(); }
    R changeAccountData(QString, QString) override { return no(); }
    R changeEmail(QString) override { return no(); }
    R changePassword(QString, QString) override { return no(); }
    R changePhone(QString) override { return no(); }
    R getAutoRegUser() override { return no(); }
    R getUserByDeviceId() override { return no(); }
    R getUserByToken(QString, bool) override { return no(); }
    co::Task<bool> hadAccount() override { co_return hadAccountBefore; }
    // Fails like the other requests and leaves `stored` alone. A test that needs the signed-out
    // state has to set the account to null itself.
    R logout() override { return no(); }
    R logoutDevice(QString) override { return no(); }
    R logoutDeviceWithToken(QString, QString) override { return no(); }
    R refreshAccount() override
    {
        // This method is not a coroutine itself, so the count rises at the call, even if the
        // caller never awaits the returned task.
        ++refreshes;
        return no();
    }
    R regenerateInviteCode() override { return no(); }
    R registerPromoCode(QString) override { return no(); }
    R restoreEmail(QString) override { return no(); }
    R restoreEmailSetPassword(QString, QString) override { return no(); }
    co::Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override
    {
        co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    co::Task<Result<QString>> restorePhone(QString) override
    {
        co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    R restorePhoneNewPassword(QString, QString) override { return no(); }
    R signIn(QString, QString, common::account::AuthMethod) override { return no(); }

private:
    // The error travels as a Result value, not as an exception, so callers reach their failure
    // branch and not a catch block. Being static, the coroutine holds no pointer to the
    // repository.
    static R no() { co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake")); }
};

// An account with the given e-mail, invite code, personal servers and devices.
[[nodiscard]] common::account::AccountModelPtr makeAccount(
    QString email = {}, std::optional<QString> inviteCode = std::nullopt,
    QList<common::account::AccountModel::ServerPurchaseModel> personalServers = {},
    QList<common::account::AccountModel::DeviceModel> devices = {});

// A server of the catalogue.
[[nodiscard]] common::servers::ServerModel makeServer(
    QString id, QString countryCode, common::account::AccessTier tier = common::account::AccessTier::General,
    bool selected = false);

// The current server and the personal servers; everything else answers empty.
class FakeServersRepository final : public common::servers::ServersRepository {
public:
    // Returned by currentServer as the same object, so `reads` shows how often the code under test
    // fetched the server through get.
    FakePropertyPtr<std::optional<common::servers::ServerModel>> current =
        property<std::optional<common::servers::ServerModel>>(std::nullopt);
    // A plain state flow, not a property: a test publishes a new list through it, and there is no
    // read count or failure to set.
    co::MutableStateFlow<QList<common::servers::PersonalServerBundleModel>> personal{{}};

    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<std::optional<common::servers::ServerModel>> currentServer()
        const override
    {
        return current;
    }
    [[nodiscard]] co::Flow<QList<common::servers::ServerModel>> sharedServers() const override
    {
        return co::flowOf<QList<common::servers::ServerModel>>({{}});
    }
    [[nodiscard]] co::Flow<QList<common::servers::PersonalServerBundleModel>> userPersonalServers() const override
    {
        return personal.asFlow();
    }
    // Reports success but changes neither `current` nor `personal`, unlike the account fake, whose
    // requests fail.
    co::Task<Result<void>> fetchServers() override { co_return Result<void>{}; }
    co::Task<void> fetchServersIfEmpty() override { co_return; }
    co::Task<std::optional<common::servers::ServerModel>> getServerById(QString) override { co_return std::nullopt; }
    co::Task<QString> openVPNConfig() override { co_return QString(); }
    // The id is dropped and `current` keeps its value. A test that expects a new selection must
    // write `current` itself.
    co::Task<void> selectServer(std::optional<QString>) override { co_return; }
    co::Task<QList<common::servers::ServerModel>> sharedRandomServers(common::account::AccessTier, qint32,
                                                                      QStringList) override
    {
        co_return QList<common::servers::ServerModel>{};
    }
    co::Task<QList<common::servers::ServerModel>> sharedServersByCountry(QString, common::account::AccessTier,
                                                                         QStringList, qint32) override
    {
        co_return QList<common::servers::ServerModel>{};
    }
    co::Task<QList<common::servers::ServerModel>> sharedServersExclCountry(QString, QStringList,
                                                                           common::account::AccessTier, qint32) override
    {
        co_return QList<common::servers::ServerModel>{};
    }
};

// Serves one list that only the test changes, since refresh does nothing. Both streams expose that
// same list, while the direct query by country answers empty whatever the list holds.
class FakeServersListHolder final : public common::servers::ServersListHolder {
public:
    co::MutableStateFlow<QList<common::servers::ServerModel>> list{{}};

    [[nodiscard]] co::StateFlow<QList<common::servers::ServerModel>> models() const override
    {
        return list.asStateFlow();
    }
    [[nodiscard]] QList<common::servers::ServerModel> countryModels(const QList<common::servers::ServerModel>&,
                                                                    const QString&,
                                                                    common::account::AccessTier) const override
    {
        return {};
    }
    [[nodiscard]] co::StateFlow<QList<common::servers::ServerModel>> countryModelsFlow(
        const QString&, common::account::AccessTier) override
    {
        // Country and tier are ignored: with a "gb" and a "de" server in `list`, asking for "gb"
        // streams both. A test that cares about the country puts only matching servers in.
        return list.asStateFlow();
    }
    void refresh() override {}
};

// The VPN: its state and its notices (emit to noticeFlow); connect is counted and every
// disconnect's `silently` recorded.
class FakeVPNManager final : public common::vpn::VPNManager {
public:
    // connect and disconnect do not touch this state. A test plays the tunnel's part by setting
    // it, for instance after seeing `connects` rise.
    co::MutableStateFlow<common::vpn::VPNState> vpnState{common::vpn::VPNState::Idle};
    co::MutableSharedFlow<common::vpn::TunnelNotice> noticeFlow{0, 16};
    int connects = 0;
    // Keeps call order as well as the count: disconnect(false) followed by disconnect(true) leaves
    // [false, true].
    QList<bool> disconnects;

    [[nodiscard]] co::StateFlow<std::optional<common::servers::ServerModel>> currentServer() const override
    {
        return m_server.asStateFlow();
    }
    [[nodiscard]] co::StateFlow<common::vpn::VPNState> state() const override { return vpnState.asStateFlow(); }
    void connect() override { ++connects; }
    void disconnect(bool silently) override { disconnects.append(silently); }
    // Leaves no trace: neither `connects` nor `disconnects` changes, so a test cannot detect a
    // reconnect through them.
    void reconnect() override {}
    [[nodiscard]] co::Flow<common::vpn::TunnelNotice> notices() const override { return noticeFlow.asFlow(); }

private:
    // Nothing in this class writes it, so currentServer() reports no server regardless of
    // `vpnState` or of what the servers repository fake holds.
    co::MutableStateFlow<std::optional<common::servers::ServerModel>> m_server{std::nullopt};
};

// The language: a state stream; currentLocale is counted.
class FakeLocaleManager final : public common::utils::LocaleManager {
public:
    co::MutableStateFlow<QString> language{QStringLiteral("en")};
    // Rises in currentLocale only; locale(), isChinese and currentRegion read the language without
    // being counted.
    int reads = 0;

    [[nodiscard]] co::StateFlow<QString> locale() const override { return language.asStateFlow(); }
    // A fixed stream that does not follow `language`, whereas currentRegion works its answer out
    // from the current language. The two can therefore differ.
    [[nodiscard]] co::Flow<QString> region() const override { return co::flowOf<QString>({QStringLiteral("gb")}); }
    // An exact match: "zh" is Chinese, while a longer tag such as "zh_CN" is not.
    co::Task<bool> isChinese() override { co_return language.value() == u"zh"; }
    co::Task<QString> currentLocale() override
    {
        ++reads;
        co_return language.value();
    }
    co::Task<QString> currentRegion() override { co_return common::utils::countryCodeFromLocale(language.value()); }
    co::Task<void> setLocale(QString lang) override
    {
        // Only "zh" is kept, and any other input becomes "en": setLocale("de") leaves "en". To run
        // with a third language, write to `language` directly.
        language.setValue(lang == u"zh" ? lang : QStringLiteral("en"));
        co_return;
    }
    co::Task<void> setRegion(QString) override { co_return; }
};

// Country names from a table keyed "<language>:<code>" (thread-safe reads); copied texts are kept.
class FakeAppUtils final : public common::utils::AppUtils {
public:
    QMap<QString, QString> names;
    QStringList copied;
    // Which of the copies were secrets.
    QStringList secrets;

    [[nodiscard]] Result<QImage> bitmapFrom(const QByteArray&) override
    {
        return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake"));
    }
    void copyText(const QString& text) override { copied.append(text); }
    void copySecret(const QString& text) override
    {
        // A secret goes into both lists, so `copied` holds the full sequence: copyText("a") then
        // copySecret("b") gives copied [a, b] and secrets [b].
        copied.append(text);
        secrets.append(text);
    }
    [[nodiscard]] std::optional<QString> countryNameForLocale(const QString& locale, const QString& code) override
    {
        // The lookup uses constFind because it never detaches the implicitly shared map, which a
        // non-const find may do. Concurrent lookups are fine only while no one changes `names`, so
        // fill the table first.
        const auto it = names.constFind(locale + u':' + code);
        if (it == names.constEnd()) {
            // A missing entry is nullopt, not an empty string, so callers can tell an unknown
            // country from one stored with an empty name.
            return std::nullopt;
        }
        return *it;
    }
    co::Task<std::optional<QByteArray>> qrCodeBytes(QString) override { co_return std::nullopt; }
    co::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    // Returns the pattern with its placeholders still in it and ignores the arguments, so expected
    // texts in tests must be the unformatted ones.
    [[nodiscard]] QString stringFormattedWithArgs(const QString& s, const QVariantList&) override { return s; }
    co::Task<std::optional<QByteArray>> unzip(QByteArray) override { co_return std::nullopt; }
};

// The system-extension permission: answers `granted`, after `gate` opens when one is set.
class FakePermissionManager final : public common::utils::PlatformPermissionManager::Adapter {
public:
    bool granted = true;
    int requests = 0;
    // Shared so that the test can keep its own reference and open the gate while the request
    // waits. When null, the request does not wait.
    std::shared_ptr<co::CompletableSignal> gate;
    std::function<void()> whileAsking; // runs while the request is pending

    co::Task<bool> requestSystemExtensionPermission() override
    {
        // Counted before the callback and the wait, so a test sees the request while it is still
        // pending.
        ++requests;
        if (whileAsking) {
            // Runs inside the request and before `gate` is looked at, so the callback may still
            // install a gate or change `granted` for this very request.
            whileAsking();
        }
        if (gate) {
            co_await gate->wait();
        }
        // Read after the wait, so the answer is the value at the moment the request resumes, not
        // the one at the call.
        co_return granted;
    }
};

// Opens nothing and keeps what it was asked to open. Both ways of opening a link add to the same
// list, so `urls` shows their common order but not which method was used.
class FakeExternalBrowser final : public common::presentation::ExternalBrowser {
public:
    QStringList urls;
    QStringList settingsPages;
    // The texts handed to the sharing picker, and whether a picker opens for them.
    QStringList shared;
    // Set to false to play a platform without a sharing picker, which makes openSharing return
    // false.
    bool sharingPicker = true;

    void finish() override {}
    bool openUrl(const QString& url) override
    {
        urls.append(url);
        return true;
    }
    co::Task<bool> openAndWaitUrl(QString url) override
    {
        // Completes without waiting for a browser and reports success, so the caller continues as
        // if the visit had ended.
        urls.append(url);
        co_return true;
    }
    // Claims success but stores neither argument, so mail requests cannot be checked through this
    // fake.
    bool openMail(const QString&, const QString&) override { return true; }
    void openSettings(const QString& page) override { settingsPages.append(page); }
    bool openSharing(const QString& text) override
    {
        // Recorded before the answer is given, so the text is in `shared` even when
        // `sharingPicker` is false.
        shared.append(text);
        return sharingPicker;
    }
};

// Records the support requests.
class FakeSupportNavigator final : public common::support::SupportNavigator {
public:
    // The question request passed along is dropped; only the number of openings is kept. Each kind
    // of support has its own counter, so a test can tell which route was taken.
    int supportOpened = 0;
    int emailOpened = 0;
    int affiliateSupportOpened = 0;
    // One entry per ticket, holding its extra tags; the optional second argument is not kept. A
    // single ticket with tags "a" and "b" gives [[a, b]], and one without tags still adds an empty
    // list.
    QList<QStringList> tickets;

    co::Task<void> navigateToSupport(std::optional<common::questionnaire::SupportQuestionRequest>) override
    {
        ++supportOpened;
        co_return;
    }
    co::Task<void> navigateToAffiliateSupport() override
    {
        ++affiliateSupportOpened;
        co_return;
    }
    co::Task<void> createAndOpenNewTicket(QStringList extraTags, std::optional<QString>) override
    {
        tickets.append(extraTags);
        co_return;
    }
    co::Task<void> openEmailSupport() override
    {
        ++emailOpened;
        co_return;
    }
    void openArticle(const QString&) override {}
    co::Task<QString> supportSubject() override { co_return QString(); }
};

// Literals read as they are, resources as their key.
class FakeTextReader final : public common::presentation::TextReader {
public:
    co::Task<Result<QString>> readText(std::optional<common::text::TextData> text) override
    {
        // An absent text is a success with an empty string, not a failure, so callers take their
        // normal path for it.
        co_return text ? common::text::toString(*text) : QString();
    }
};

// Answers `result` (after `gate` opens when one is set), or throws `failure`; records parameters.
class FakeArgsProvider final : public NavigationArgsProvider {
public:
    using NavigationArgsProvider::get;

    // Returned by copy, so the same configuration answers every later call until the test replaces
    // it.
    ScreenConfig result;
    std::optional<QString> failure;
    std::shared_ptr<co::CompletableSignal> gate;
    QList<common::presentation::AnyValue> params;

    // Declaring this overload would hide the base class's other get overloads, which is why the
    // using-declaration above brings them back.
    co::Task<ScreenConfig> get(common::presentation::AnyValue p) override
    {
        // Stored before the gate, so a test can check the parameter while the screen's arguments
        // are still loading.
        params.append(p);
        if (gate) {
            co_await gate->wait();
        }
        // Checked after the gate, so a test can decide on failure during the wait. When set, it
        // takes precedence over `result`.
        if (failure) {
            throw std::runtime_error(failure->toStdString());
        }
        co_return result;
    }
};

} // namespace tanvex::app::navigation::testing
