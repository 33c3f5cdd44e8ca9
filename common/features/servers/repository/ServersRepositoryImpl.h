#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/dao/ServersDao.h"
#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/repository/CryptoProvider.h"
#include "common/features/servers/repository/ServersRepository.h"

#include <memory>

namespace tanvex::common::servers {

inline constexpr const char* kServerListPath = "rest/vpn/serverListZip";

// The server catalogue over the table servers and the settings store. The list is fetched from
// each API domain in turn, its Base64 body deciphered (AES-128-CBC, the key of ServerListKey),
// gunzipped and decoded off the main thread; then "openvpn_config" is written and the table
// replaced in one transaction. A failure before that changes nothing stored.
class ServersRepositoryImpl final : public ServersRepository, public utils::StartUpTask {
public:
    ServersRepositoryImpl(std::shared_ptr<ServersDao> dao, std::shared_ptr<network::DomainsManager> domainsManager,
                          std::shared_ptr<const settings::SettingsStore> preference,
                          std::shared_ptr<utils::AppUtils> utils, std::shared_ptr<account::AccountRepository> account,
                          std::shared_ptr<const CryptoProvider> crypto);

    [[nodiscard]] settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> currentServer() const override
    {
        return m_currentServer;
    }
    [[nodiscard]] coroutines::Flow<QList<ServerModel>> sharedServers() const override { return m_sharedServers; }
    [[nodiscard]] coroutines::Flow<QList<PersonalServerBundleModel>> userPersonalServers() const override
    {
        return m_userPersonalServers;
    }
    coroutines::Task<Result<void>> fetchServers() override;
    coroutines::Task<void> fetchServersIfEmpty() override;
    coroutines::Task<std::optional<ServerModel>> getServerById(QString id) override;
    coroutines::Task<QString> openVPNConfig() override;
    coroutines::Task<void> selectServer(std::optional<QString> id) override;
    coroutines::Task<QList<ServerModel>> sharedRandomServers(AccessTier tier, qint32 size,
                                                             QStringList exclIds) override;
    coroutines::Task<QList<ServerModel>> sharedServersByCountry(QString country, AccessTier tier, QStringList exclIds,
                                                                qint32 size) override;
    coroutines::Task<QList<ServerModel>> sharedServersExclCountry(QString country, QStringList exclIds, AccessTier tier,
                                                                  qint32 size) override;

    // Start-up: fetchServers, result dropped.
    coroutines::Task<void> execute() override;

    // The steps after the transfer: deciphers, decompresses and decodes a reply body, then stores
    // the OpenVPN material and the rows. Runs under no lock (fetchServers holds it). Its working
    // memory (the body, its text, the decoded rows) goes back to the system when it ends.
    coroutines::Task<Result<void>> importServerList(QByteArray body);

private:
    coroutines::Task<Result<void>> decodeAndStore(QByteArray body);
    coroutines::Task<Result<void>> downloadServers();
    coroutines::Task<QList<ServerModel>> mapToModels(QList<ServerEntity> rows);

    std::shared_ptr<ServersDao> m_dao;
    std::shared_ptr<network::DomainsManager> m_domains;
    std::shared_ptr<const settings::SettingsStore> m_settings;
    std::shared_ptr<utils::AppUtils> m_utils;
    std::shared_ptr<account::AccountRepository> m_account;
    std::shared_ptr<const CryptoProvider> m_crypto;

    settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> m_config;
    settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> m_currentId;
    settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> m_listKey;
    coroutines::Mutex m_lock;
    settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> m_currentServer;
    coroutines::Flow<QList<ServerModel>> m_sharedServers;
    coroutines::Flow<QList<PersonalServerBundleModel>> m_userPersonalServers;
};

// Each personal row paired with the first purchase of its country (rows without one left out),
// selected when its id is `currentId`.
[[nodiscard]] QList<PersonalServerBundleModel> pairPersonalServers(
    const QList<ServerEntity>& rows, const QList<AccountModel::ServerPurchaseModel>& purchases,
    const std::optional<QString>& currentId);

// The shared OpenVPN material: "ca", "cert", "key" and "tls-crypt" joined by line feeds.
[[nodiscard]] QString joinOpenVpnMaterial(const OpenVpnInfoResponse& ovpn);

} // namespace tanvex::common::servers
