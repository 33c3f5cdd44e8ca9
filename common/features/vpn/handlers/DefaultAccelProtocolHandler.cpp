#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/utils/json/JsonReader.h"
#include "common/features/vpn/handlers/AccelState.h"
#include "platform/tunnel/Ikev2Identity.h"

namespace tanvex::common::vpn {

using coroutines::CancelledError;
using coroutines::Task;
using platform::vpnprofile::VPNProfileError;
using platform::vpnprofile::VPNProfileErrorCode;
using platform::vpnprofile::VPNProtocolConfiguration;
using platform::vpnprofile::VPNProtocolIKEv2;

namespace {

using Completion = std::optional<VPNProfileError>;

struct CompletionSlot {
    std::optional<Completion> value;
    bool active = true;
    coroutines::CompletableSignal signal;
    void resume(Completion c)
    {
        if (active && !value) {
            value = std::move(c);
            signal.complete();
        }
    }
};

// Waits for one completion of a profile operation.
template <class Start>
Task<Completion> awaitCompletion(Start start)
{
    auto slot = std::make_shared<CompletionSlot>();
    start([slot](Completion c) { onMainThread([slot, c]() { slot->resume(c); }); });
    try {
        co_await slot->signal.wait();
    } catch (const CancelledError&) {
        slot->active = false;
        throw;
    }
    slot->active = false;
    co_return *slot->value;
}

VPNErrorType saveErrorType(std::int64_t code)
{
    switch (static_cast<VPNProfileErrorCode>(code)) {
    case VPNProfileErrorCode::configurationInvalid: return VPNErrorType::IncompleteConfig;
    case VPNProfileErrorCode::configurationDisabled: return VPNErrorType::ProfileCreationError;
    case VPNProfileErrorCode::configurationReadWriteFailed: return VPNErrorType::PermissionDenied;
    default: return VPNErrorType::FailedConnection;
    }
}

VPNErrorType startErrorType(std::int64_t code)
{
    switch (static_cast<VPNProfileErrorCode>(code)) {
    case VPNProfileErrorCode::configurationInvalid: return VPNErrorType::IncompleteConfig;
    case VPNProfileErrorCode::configurationDisabled: return VPNErrorType::ProfileCreationError;
    default: return VPNErrorType::FailedConnection;
    }
}

// The failure of a profile operation that failed with `error`: one the helper could not be asked
// about at all is this computer's, whatever the server (told as the missing permission of this
// desktop, as the OpenVPN handler tells a helper that gives no answer); else of `type`.
std::unexpected<Error> failureOf(const VPNProfileError& error, VPNErrorType type)
{
    if (platform::vpnprofile::helperUnreachable(error)) {
        return failure(VPNErrorType::PermissionDenied, LocalCause::HelperUnreachable);
    }
    return failure(type);
}

// The "server" member of the configuration text: a string's text, a literal's text, "null".
std::optional<QString> remoteIdentifier(const QString& config)
{
    const Result<json::JsonValue> tree = json::parse(QStringView(config));
    if (!tree || !tree->isObject()) {
        return std::nullopt;
    }
    const json::JsonValue* member = tree->find(u"server");
    if (!member || member->isObject() || member->isArray()) {
        return std::nullopt;
    }
    if (member->isNull()) {
        return QStringLiteral("null");
    }
    return member->content();
}

} // namespace

struct DefaultAccelProtocolHandler::Core : std::enable_shared_from_this<Core> {
    CredentialsSource credentials;
    std::shared_ptr<platform::vpnprofile::VPNProfileManager> manager;
    std::shared_ptr<accel::KeychainUtils> keychain;
    QString description;
    std::shared_ptr<ProtocolNotice> notice;
    coroutines::MutableStateFlow<VPNState> state{VPNState::Idle};
    qint64 lastStatus = 0;
    // What the profile store tells the user about the connection, passed on as it comes.
    coroutines::MutableSharedFlow<TunnelNotice> notices{0, 16};
    // Why the connection that is up ends was told (the store tells it before the status says so).
    bool endTold = false;

    void onStatus(qint64 status)
    {
        using platform::tunnel::rawValue;
        using platform::tunnel::VPNStatus;
        // A connected tunnel that is being taken down is not down yet (charon may take long to let
        // go of it): it shows as connected until the helper says it is down.
        if (status == rawValue(VPNStatus::disconnecting) && state.value().isConnected()) {
            lastStatus = status;
            return;
        }
        // A tunnel that was connecting again by itself (its server went away) and ended: it ends as
        // a failed connect does, unless why it ended was told.
        const bool gaveUp = lastStatus == rawValue(VPNStatus::reasserting) && isTunnelDown(status) && !endTold;
        if (isTunnelDown(status) || status == rawValue(VPNStatus::connecting)) {
            endTold = false;
        }
        lastStatus = status;
        state.setValue(gaveUp ? VPNState::Error(VPNErrorType::FailedConnection) : asState(status));
    }

    void onNotice(TunnelNotice notice)
    {
        endTold = endTold || notice == TunnelNotice::CharonStopped || notice == TunnelNotice::ServerNotAnswering;
        notices.tryEmit(notice);
    }

    // Loads the stored profile into the manager's; none, or why it could not be loaded.
    Task<Completion> fetchProfile()
    {
        auto self = shared_from_this();
        manager->profile().protocolConfiguration.reset();
        const Completion error = co_await awaitCompletion([self](auto done) {
            self->manager->loadFromPreferences([self, done](Completion c) {
                auto& p = self->manager->profile();
                p.onDemandRules = {platform::vpnprofile::OnDemandRuleConnect{}};
                p.onDemandEnabled = false;
                p.enabled = true;
                p.localizedDescription = self->description;
                done(c);
            });
        });
        co_return error;
    }

    Task<Result<VPNProtocolConfiguration>> configuration(ServerModel server)
    {
        auto source = credentials;
        const std::optional<RadiusCredentials> user = co_await source();
        if (!user || server.type != ServerType::IKEV2) {
            co_return VPNProtocolConfiguration{};
        }
        const std::optional<QString> remote = remoteIdentifier(server.config);
        // The identity is the server's host name: one that names no server in particular would let
        // any certificate of a trusted authority pass for this server.
        if (!remote || !platform::tunnel::namesOneServer(*remote)) {
            co_return failure(VPNErrorType::IncompleteConfig);
        }
        VPNProtocolIKEv2 ikev2;
        ikev2.serverAddress = server.ip;
        ikev2.remoteIdentifier = *remote;
        ikev2.username = user->login;
        auto keys = keychain;
        const Result<void> stored = co_await keys->keychainSet(QString::fromLatin1(IKEV_KEY), user->password);
        if (!stored) {
            co_return failure(VPNErrorType::FailedConnection);
        }
        ikev2.passwordReference = co_await keys->keychainRef(QString::fromLatin1(IKEV_KEY));
        ikev2.authenticationMethod = 0;
        ikev2.disconnectOnSleep = false;
        ikev2.useExtendedAuthentication = true;
        ikev2.disableRedirect = false;
        co_return VPNProtocolConfiguration{ikev2};
    }

    Task<Result<void>> saveProfile()
    {
        auto target = manager;
        const Completion error =
            co_await awaitCompletion([target](auto done) { target->saveToPreferences(std::move(done)); });
        if (error) {
            co_return failureOf(*error, saveErrorType(error->code));
        }
        co_return Result<void>{};
    }

    Task<Result<void>> startConnection()
    {
        auto target = manager;
        Completion error;
        try {
            error = co_await awaitCompletion([target](auto done) { target->startVPNTunnel(std::move(done)); });
        } catch (const CancelledError&) {
            target->stopVPNTunnel();
            throw;
        }
        if (error) {
            if (platform::vpnprofile::lacksIkev2(*error)) {
                // No IKEv2 server can be reached here until charon answers the helper again.
                if (notice) {
                    notice->ikev2Unavailable();
                }
                co_return failure(VPNErrorType::FailedConnection, LocalCause::CharonUnavailable);
            }
            co_return failureOf(*error, startErrorType(error->code));
        }
        co_return Result<void>{};
    }

    // Success once Connected; a started tunnel that falls back to Idle fails the attempt.
    Task<Result<void>> awaitTunnel(bool wasConnected)
    {
        try {
            if (wasConnected) {
                (void)co_await state.waitUntil([](const VPNState& s) { return !s.isConnected(); });
            }
            (void)co_await state.waitUntil([](const VPNState& s) { return !s.isIdle(); });
            const VPNState resolved =
                co_await state.waitUntil([](const VPNState& s) { return !s.isActive() || s.isConnected(); });
            if (resolved.isConnected()) {
                co_return Result<void>{};
            }
        } catch (const CancelledError&) {
            manager->stopVPNTunnel();
            throw;
        }
        co_return failure(VPNErrorType::FailedConnection);
    }

    Task<Result<void>> connect(ServerModel server)
    {
        auto self = shared_from_this();
        if (state.value().isError()) {
            state.setValue(VPNState::Idle); // the tunnel that was given up on is told already
        }
        (void)co_await self->fetchProfile();
        Result<VPNProtocolConfiguration> config = co_await self->configuration(std::move(server));
        if (!config) {
            co_return std::unexpected(config.error());
        }
        manager->profile().protocolConfiguration = *config;
        const Result<void> saved = co_await self->saveProfile();
        if (!saved) {
            co_return saved;
        }
        if (const Completion loaded = co_await self->fetchProfile()) {
            co_return failureOf(*loaded, VPNErrorType::FailedConnection);
        }
        co_await coroutines::delay(kStartDelayMs);
        const bool wasConnected = state.value().isConnected();
        const Result<void> started = co_await self->startConnection();
        if (!started) {
            co_return started;
        }
        co_return co_await self->awaitTunnel(wasConnected);
    }
};

DefaultAccelProtocolHandler::DefaultAccelProtocolHandler(
    std::shared_ptr<AccountRepository> account, std::shared_ptr<ConfigStore> configs,
    std::shared_ptr<platform::vpnprofile::VPNProfileManager> manager, std::shared_ptr<accel::KeychainUtils> keychain,
    QString profileDescription, coroutines::CoroutineScope scope, CredentialsSource credentials,
    std::shared_ptr<ProtocolNotice> notice)
    : m_core(std::make_shared<Core>()), m_configs(std::move(configs)), m_scope(scope)
{
    m_core->notice = std::move(notice);
    m_core->credentials = credentials ? std::move(credentials) : accountCredentials(std::move(account));
    m_core->manager = std::move(manager);
    m_core->keychain = std::move(keychain);
    m_core->description = profileDescription.isEmpty() ? QStringLiteral("Accel") : std::move(profileDescription);
    m_core->lastStatus = platform::tunnel::rawValue(m_core->manager->status());
    m_core->state.setValue(asState(m_core->lastStatus));
    std::weak_ptr<Core> weak = m_core;
    m_observer = m_core->manager->addStatusObserver([weak]() {
        onMainThread([weak]() {
            if (auto core = weak.lock()) {
                core->onStatus(platform::tunnel::rawValue(core->manager->status()));
            }
        });
    });
    m_noticeObserver = m_core->manager->addNoticeObserver([weak](platform::tunnel::TunnelNotice notice) {
        onMainThread([weak, notice]() {
            if (auto core = weak.lock()) {
                core->onNotice(asNotice(notice));
            }
        });
    });
    m_scope.launch([core = m_core]() -> Task<void> { (void)co_await core->fetchProfile(); });
}

DefaultAccelProtocolHandler::~DefaultAccelProtocolHandler()
{
    m_core->manager->removeStatusObserver(m_observer);
    m_core->manager->removeNoticeObserver(m_noticeObserver);
}

coroutines::StateFlow<VPNState> DefaultAccelProtocolHandler::state() const
{
    return m_core->state;
}

coroutines::Flow<TunnelNotice> DefaultAccelProtocolHandler::notices() const
{
    return m_core->notices.asFlow();
}

Task<Result<void>> DefaultAccelProtocolHandler::connect(ServerModel server)
{
    auto core = m_core;
    co_return co_await core->connect(std::move(server));
}

void DefaultAccelProtocolHandler::disconnect()
{
    m_core->manager->stopVPNTunnel();
}

Task<void> DefaultAccelProtocolHandler::reset()
{
    auto core = m_core;
    (void)co_await core->fetchProfile();
    auto target = core->manager;
    (void)co_await awaitCompletion([target](auto done) { target->removeFromPreferences(std::move(done)); });
    (void)co_await core->fetchProfile();
}

} // namespace tanvex::common::vpn
