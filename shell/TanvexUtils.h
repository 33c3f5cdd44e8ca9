#pragma once

#include "shell/MtlsClientIdentity.h"

#include "common/core/coroutines/Task.h"
#include "common/core/utils/NativeAppleUtils.h"
#include "platform/keychain/Keychain.h"

#include <memory>

namespace tanvex::shell {

// The native utilities the core calls: the device id kept in the keychain, template
// formatting, gunzip and the answers to TLS challenges.
class TanvexUtils final : public common::utils::NativeAppleUtils {
public:
    TanvexUtils(std::shared_ptr<platform::Keychain> keychain, std::shared_ptr<MtlsClientIdentity> mtls);

    // Runs the keychain look-up to its end on this thread.
    [[nodiscard]] QString deviceId() override;
    [[nodiscard]] QString format(const QString& string, const QStringList& args) override;
    [[nodiscard]] std::optional<QByteArray> gunzip(const QByteArray& data) override;
    void handleMtlsChallenge(const AuthenticationChallenge& challenge, const ChallengeCompletion& completion);

    // The stored id (lower-cased, without "-"), or a new one, stored now: 32 lower-case hex
    // digits. Read at every call; a failed read counts as no item, a failed write is ignored.
    [[nodiscard]] common::coroutines::Task<QString> loadOrCreateDeviceId();

    // The bundle identifier followed by ".macid".
    [[nodiscard]] static QString deviceIdAccount();

    [[nodiscard]] const std::shared_ptr<MtlsClientIdentity>& mtls() const { return m_mtls; }

private:
    std::shared_ptr<platform::Keychain> m_keychain;
    std::shared_ptr<MtlsClientIdentity> m_mtls;
};

} // namespace tanvex::shell
