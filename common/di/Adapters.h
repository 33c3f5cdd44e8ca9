#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/core/network/ip/IpCountryEntry.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/conversions/FBCore.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/account/AccountRepositoryImpl.h"
#include "common/features/servers/repository/CryptoProvider.h"
#include "common/features/servers/selection/SelectServerUseCase.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/images/Prefetcher.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/setup/SetupServices.h"
#include "common/presentation/text/TextCipher.h"
#include "common/presentation/text/TextOverridesSource.h"

#include <memory>

// The small bridges between what the registry hands out and the narrower seams some
// constructors take.
namespace tanvex::common::di {

// The application's life cycle seen as "in the foreground": Started and Resumed.
[[nodiscard]] coroutines::Flow<bool> foregroundOf(const lifecycle::AppLifecycle& lifecycle);

// "ip_country" of the settings store.
class SettingsIpCountryEntry final : public network::IpCountryEntry {
public:
    explicit SettingsIpCountryEntry(const settings::SettingsStore& store);
    [[nodiscard]] coroutines::Flow<std::optional<QString>> flow() const override { return m_property->flow(); }
    [[nodiscard]] coroutines::Task<void> set(std::optional<QString> value) override;

private:
    settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> m_property;
};

// The one AES-CBC provider: the server list's AES-128 and the text bundles' keys of any size.
class AesCbcCryptoProvider final : public servers::CryptoProvider, public presentation::TextCipher {
public:
    [[nodiscard]] Result<QByteArray> aesCbcDecrypt(QByteArrayView key, QByteArrayView iv,
                                                   QByteArrayView cipherText) const override;
    [[nodiscard]] Result<QByteArray> decipher(const QByteArray& cipherText, const QByteArray& key) const override;

private:
    servers::OpenSslCryptoProvider m_servers;
    presentation::AesCbcTextCipher m_texts;
};

// The configuration store's override texts for the strings manager.
class ConfigStoreTextOverrides final : public presentation::TextOverridesSource {
public:
    explicit ConfigStoreTextOverrides(std::shared_ptr<const remote_config::ConfigStore> store)
        : m_store(std::move(store))
    {
    }
    [[nodiscard]] coroutines::Flow<presentation::TextOverrides> overrideStrings() const override;

private:
    std::shared_ptr<const remote_config::ConfigStore> m_store;
};

// What the initial set-up reads of the configuration store.
class ConfigStoreSetup final : public presentation::SetupConfigStore {
public:
    explicit ConfigStoreSetup(std::shared_ptr<const remote_config::ConfigStore> store) : m_store(std::move(store)) {}
    coroutines::Task<bool> hasMainCohort() override;
    coroutines::Task<bool> white() override;
    [[nodiscard]] coroutines::Flow<QStringList> remoteImages() const override;

private:
    std::shared_ptr<const remote_config::ConfigStore> m_store;
};

class ConfigLoaderSetup final : public presentation::SetupConfigLoader {
public:
    explicit ConfigLoaderSetup(std::shared_ptr<remote_config::ConfigLoader> loader) : m_loader(std::move(loader)) {}
    coroutines::Task<void> awaitInitialSetup() override;

private:
    std::shared_ptr<remote_config::ConfigLoader> m_loader;
};

class AccountSetup final : public presentation::SetupAccount {
public:
    explicit AccountSetup(std::shared_ptr<account::AccountRepository> account) : m_account(std::move(account)) {}
    coroutines::Task<void> awaitUserFetching() override;
    coroutines::Task<bool> accessTierIsNone() override;

private:
    std::shared_ptr<account::AccountRepository> m_account;
};

class ConnectivitySetup final : public presentation::SetupConnectivity {
public:
    explicit ConnectivitySetup(std::shared_ptr<network::Connectivity> connectivity)
        : m_connectivity(std::move(connectivity))
    {
    }
    [[nodiscard]] coroutines::StateFlow<bool> isConnected() const override { return m_connectivity->isConnected(); }

private:
    std::shared_ptr<network::Connectivity> m_connectivity;
};

// Web images through the UI kit's prefetcher.
class PrefetcherSetup final : public presentation::RemoteImagePrefetcher {
public:
    explicit PrefetcherSetup(std::shared_ptr<images::Prefetcher> prefetcher) : m_prefetcher(std::move(prefetcher)) {}
    coroutines::Task<void> prefetchWebImages(QStringList urls) override;

private:
    std::shared_ptr<images::Prefetcher> m_prefetcher;
};

// The VPN manager as the server selection sees it.
class VPNManagerControl final : public servers::SelectServerUseCase::VpnControl {
public:
    explicit VPNManagerControl(std::shared_ptr<vpn::VPNManager> vpn) : m_vpn(std::move(vpn)) {}
    [[nodiscard]] coroutines::StateFlow<vpn::VPNState> state() const override { return m_vpn->state(); }
    void reconnect() override { m_vpn->reconnect(); }

private:
    std::shared_ptr<vpn::VPNManager> m_vpn;
};

// The account repository's conversion events, sent to the native analytics client.
[[nodiscard]] account::ConversionTracker conversionTrackerOf(std::shared_ptr<tracking::FBCore> fbCore);

// The web launcher's three sources: the stored account's token, the configured web sign-in link,
// and the external browser.
[[nodiscard]] utils::AppWebLauncher::AccountToken accountTokenOf(std::shared_ptr<account::AccountRepository> account);
[[nodiscard]] utils::AppWebLauncher::WebSignInLink webSignInLinkOf(
    std::shared_ptr<const remote_config::ConfigStore> configs);
[[nodiscard]] utils::AppWebLauncher::OpenUrl openUrlOf(std::shared_ptr<presentation::ExternalBrowser> browser);

} // namespace tanvex::common::di
