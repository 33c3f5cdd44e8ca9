/*
 * Each operation applies its scripted effect to the in-memory profile and store at the time of the
 * call, then passes its completion to answer(), which runs it at once or queues it for flush().
 * Deferring therefore delays only the answer, not the change. Status and notices reach observers
 * only through setStatus() and tell().
 */
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

namespace tanvex::platform::vpnprofile::testing {

void FakeVPNProfileManager::flush()
{
    while (!m_held.empty()) {
        // Taken off the queue before it runs, so a completion may call back in: what it queues is
        // run by this same loop.
        auto next = std::move(m_held.front());
        m_held.pop_front();
        next();
    }
}

void FakeVPNProfileManager::answer(Completion completion, std::optional<VPNProfileError> error)
{
    if (m_deferred) {
        // The error is captured now; scripting another one before flush() does not alter this
        // answer.
        m_held.push_back([completion = std::move(completion), error = std::move(error)]() { completion(error); });
    } else {
        completion(std::move(error));
    }
}

void FakeVPNProfileManager::setStatus(VPNStatus status)
{
    m_status = status;
    // Iterates over a copy, so an observer may add or remove observers; one removed meanwhile is
    // still called this round.
    auto observers = m_observers;
    for (auto& [id, observer] : observers) {
        observer();
    }
}

void FakeVPNProfileManager::tell(TunnelNotice notice)
{
    auto observers = m_noticeObservers;
    for (auto& [id, observer] : observers) {
        observer(notice);
    }
}

void FakeVPNProfileManager::loadFromPreferences(Completion completion)
{
    ++m_loads;
    if (!m_loadError) {
        m_profile = m_stored.value_or(VPNProfile{});
    }
    answer(std::move(completion), m_loadError);
}

void FakeVPNProfileManager::saveToPreferences(Completion completion)
{
    m_saveAttempts.push_back(m_profile);
    if (!m_saveError) {
        m_stored = m_profile;
    }
    answer(std::move(completion), m_saveError);
}

void FakeVPNProfileManager::removeFromPreferences(Completion completion)
{
    ++m_removes;
    if (!m_removeError) {
        m_stored.reset();
    }
    answer(std::move(completion), m_removeError);
}

void FakeVPNProfileManager::startVPNTunnel(Completion completion)
{
    // The status stays as it was, even on success.
    ++m_starts;
    answer(std::move(completion), m_startError);
}

int FakeVPNProfileManager::addStatusObserver(std::function<void()> observer)
{
    const int id = m_nextObserver++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

int FakeVPNProfileManager::addNoticeObserver(std::function<void(TunnelNotice)> observer)
{
    // Shares the counter with status observers: after status id 1, the first notice id is 2.
    const int id = m_nextObserver++;
    m_noticeObservers.emplace(id, std::move(observer));
    return id;
}

void FakeKeychainPasswordSource::readPassword(const QByteArray& persistentReference,
                                              std::function<void(common::Result<QByteArray>)> done)
{
    auto it = secrets.find(persistentReference);
    if (it == secrets.end()) {
        done(common::failure(common::ErrorKind::NotFound, QStringLiteral("no keychain item for this reference")));
        return;
    }
    done(it->second);
}

} // namespace tanvex::platform::vpnprofile::testing
