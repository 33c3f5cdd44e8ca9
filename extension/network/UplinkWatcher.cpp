#include "extension/network/UplinkWatcher.h"

#include <QLoggingCategory>

#include <ctime>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcUplink, "tanvex.extension.uplink")

namespace {

qint64 millisecondsOf(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

qint64 suspendedMs()
{
    return millisecondsOf(CLOCK_BOOTTIME) - millisecondsOf(CLOCK_MONOTONIC);
}

UplinkWatcher::UplinkWatcher(Settings settings, Callbacks callbacks, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_callbacks(std::move(callbacks)),
      m_clock(common::coroutines::clockPtr())
{
    if (!m_settings.suspended) {
        m_settings.suspended = suspendedMs;
    }
    if (!m_settings.network) {
        m_settings.network = readNetwork;
    }
    m_suspended = m_settings.suspended();
    m_changes = std::make_unique<NetworkChanges>(m_settings.settleMs, [this]() { look(); }, m_settings.listen);
    m_clockTimer = m_clock->startTimer(m_settings.wakeCheckMs, [this]() { checkClocks(); });
}

UplinkWatcher::~UplinkWatcher()
{
    if (m_clockTimer) {
        m_clock->cancelTimer(*m_clockTimer);
    }
}

void UplinkWatcher::follow(const QHostAddress& server, const std::optional<QHostAddress>& tunnelAddress)
{
    m_server = server;
    m_tunnelAddress = tunnelAddress;
    m_following = true;
    m_missing = false;
    m_lost = false;
    const auto network = m_settings.network();
    m_taken = network ? uplinkStateTo(m_server, m_tunnelAddress, *network) : UplinkState{};
    const auto& path = m_taken.outside;
    qCDebug(lcUplink).noquote() << "the tunnel's path to its server:"
                                << (path ? path->source.toString() + QStringLiteral(" via ") +
                                               (path->gateway.isNull() ? QStringLiteral("the link")
                                                                       : path->gateway.toString())
                                         : QStringLiteral("none seen"));
}

bool UplinkWatcher::lookAgain()
{
    return look();
}

bool UplinkWatcher::hasPath() const
{
    if (!m_following) {
        return true;
    }
    const auto network = m_settings.network();
    return !network || uplinkStateTo(m_server, m_tunnelAddress, *network).outside.has_value();
}

bool UplinkWatcher::look()
{
    if (!m_following) {
        return false;
    }
    const auto network = m_settings.network();
    if (!network) {
        return false;
    }
    const UplinkState now = uplinkStateTo(m_server, m_tunnelAddress, *network);
    if (!now.outside) {
        // Nothing can leave now (the uplink is on its way, or gone). Still none a settle time later:
        // the tunnel is lost until a way out comes back.
        if (m_missing && !m_lost) {
            m_lost = true;
            qCInfo(lcUplink) << "no way out to the tunnel's server is left";
            if (m_callbacks.pathLost) {
                m_callbacks.pathLost();
            }
        } else if (!m_missing) {
            m_missing = true;
            m_changes->schedule();
        }
        return false;
    }
    m_missing = false;
    if (!m_taken.outside && !m_lost) {
        m_taken = now; // the path was not seen when the tunnel came up: it is the one seen first
        return false;
    }
    // Into the tunnel counts once: as it was when the tunnel came up (the tunnel made it so), or
    // as it is since the last change told.
    const bool changed = m_lost || now.outside != m_taken.outside || (now.intoTunnel && !m_taken.intoTunnel);
    if (!changed) {
        return false;
    }
    m_lost = false;
    m_taken = now;
    if (m_callbacks.pathChanged) {
        m_callbacks.pathChanged();
    }
    return true;
}

void UplinkWatcher::checkClocks()
{
    m_clockTimer = m_clock->startTimer(m_settings.wakeCheckMs, [this]() { checkClocks(); });
    const qint64 suspended = m_settings.suspended();
    const bool woke = suspended - m_suspended >= m_settings.wakeJumpMs;
    m_suspended = suspended;
    if (woke && m_callbacks.woke) {
        m_callbacks.woke();
    }
}

} // namespace tanvex::extension
