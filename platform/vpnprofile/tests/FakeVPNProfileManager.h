#pragma once

// Deterministic stand-ins for tests: a profile store that records what it is asked and answers
// as scripted, and a keychain that holds secrets by reference.

#include "platform/vpnprofile/VPNProfileManager.h"

#include <deque>
#include <map>
#include <vector>

namespace tanvex::platform::vpnprofile::testing {

class FakeVPNProfileManager final : public VPNProfileManager {
public:
    // Completions run at once (default) or wait for flush() (deferred).
    void setDeferred(bool deferred) { m_deferred = deferred; }
    // Runs the completions held back while deferred, in order.
    void flush();

    void setLoadError(std::optional<VPNProfileError> e) { m_loadError = std::move(e); }
    void setSaveError(std::optional<VPNProfileError> e) { m_saveError = std::move(e); }
    void setRemoveError(std::optional<VPNProfileError> e) { m_removeError = std::move(e); }
    void setStartError(std::optional<VPNProfileError> e) { m_startError = std::move(e); }
    // What the store holds (a load copies it into profile()).
    void setStored(std::optional<VPNProfile> p) { m_stored = std::move(p); }
    [[nodiscard]] const std::optional<VPNProfile>& stored() const { return m_stored; }
    // Every profile handed to a successful or failed save, in order.
    [[nodiscard]] const std::vector<VPNProfile>& saveAttempts() const { return m_saveAttempts; }
    [[nodiscard]] int loads() const { return m_loads; }
    [[nodiscard]] int removes() const { return m_removes; }
    [[nodiscard]] int starts() const { return m_starts; }
    [[nodiscard]] int stops() const { return m_stops; }
    // Changes the status and tells the observers.
    void setStatus(VPNStatus status);
    // Tells the notice observers `notice`.
    void tell(TunnelNotice notice);
    [[nodiscard]] std::size_t noticeObservers() const { return m_noticeObservers.size(); }

    [[nodiscard]] VPNProfile& profile() override { return m_profile; }
    void loadFromPreferences(Completion completion) override;
    void saveToPreferences(Completion completion) override;
    void removeFromPreferences(Completion completion) override;
    [[nodiscard]] VPNStatus status() const override { return m_status; }
    void startVPNTunnel(Completion completion) override;
    void stopVPNTunnel() override { ++m_stops; }
    int addStatusObserver(std::function<void()> observer) override;
    void removeStatusObserver(int id) override { m_observers.erase(id); }
    int addNoticeObserver(std::function<void(TunnelNotice)> observer) override;
    void removeNoticeObserver(int id) override { m_noticeObservers.erase(id); }

private:
    void answer(Completion completion, std::optional<VPNProfileError> error);

    bool m_deferred = false;
    std::deque<std::function<void()>> m_held;
    std::optional<VPNProfileError> m_loadError, m_saveError, m_removeError, m_startError;
    std::optional<VPNProfile> m_stored;
    std::vector<VPNProfile> m_saveAttempts;
    VPNProfile m_profile;
    VPNStatus m_status = VPNStatus::invalid;
    std::map<int, std::function<void()>> m_observers;
    std::map<int, std::function<void(TunnelNotice)>> m_noticeObservers;
    int m_nextObserver = 1;
    int m_loads = 0, m_removes = 0, m_starts = 0, m_stops = 0;
};

class FakeKeychainPasswordSource final : public KeychainPasswordSource {
public:
    std::map<QByteArray, QByteArray> secrets;
    void readPassword(const QByteArray& persistentReference,
                      std::function<void(common::Result<QByteArray>)> done) override;
};

} // namespace tanvex::platform::vpnprofile::testing
