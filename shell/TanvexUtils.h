#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/network/mtls/MtlsChallengeHandler.h"
#include "common/core/utils/NativeAppleUtils.h"
#include "platform/keychain/Keychain.h"

#include <memory>

namespace tanvex::shell {

// The native utilities the core calls: the device id kept in the keychain, template
// formatting, gunzip and the answers to TLS challenges (the network layer's decisions over the
// bundle's client identity and pinned authorities).
class TanvexUtils final : public common::utils::NativeAppleUtils {
public:
    TanvexUtils(std::shared_ptr<platform::Keychain> keychain,
                std::shared_ptr<common::network::MtlsChallengeHandler> mtls);

    // The id that loadDeviceId read; the program loads it before the core attaches, so the
    // core's call answers at once. Throws std::logic_error when it was not loaded yet.
    [[nodiscard]] QString deviceId() override;
    [[nodiscard]] QString format(const QString& string, const QStringList& args) override;
    [[nodiscard]] std::optional<QByteArray> gunzip(const QByteArray& data) override;
    // Without a handler every challenge is cancelled.
    [[nodiscard]] common::network::MtlsAnswer handleMtlsChallenge(const common::network::MtlsChallenge& challenge);

    // The stored id (lower-cased, without "-"), or a new one, stored now: 32 lower-case hex
    // digits. Read at every call; a failed read counts as no item, a failed write is ignored.
    [[nodiscard]] common::coroutines::Task<QString> loadOrCreateDeviceId();
    // Reads (or makes) the id once and keeps it in `utils` for deviceId.
    [[nodiscard]] static common::coroutines::Task<void> loadDeviceId(std::shared_ptr<TanvexUtils> utils);

    // The keychain item of the device id: service = the bundle identifier, account = the bundle
    // identifier followed by ".macid".
    [[nodiscard]] static QString deviceIdService();
    [[nodiscard]] static QString deviceIdAccount();

    [[nodiscard]] const std::shared_ptr<common::network::MtlsChallengeHandler>& mtls() const { return m_mtls; }

private:
    std::shared_ptr<platform::Keychain> m_keychain;
    std::shared_ptr<common::network::MtlsChallengeHandler> m_mtls;
    QString m_deviceId;
};

} // namespace tanvex::shell
