#include "extension/network/NetworkChanges.h"

#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcNetworkChanges, "tanvex.extension.network")

NetworkChanges::NetworkChanges(qint64 settleMs, std::function<void()> changed, bool listen, QObject* parent)
    : QObject(parent), m_settleMs(settleMs), m_changed(std::move(changed)), m_clock(common::coroutines::clockPtr())
{
    if (!listen) {
        return;
    }
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        qCWarning(lcNetworkChanges) << "cannot follow the network's changes:" << std::strerror(errno);
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        qCWarning(lcNetworkChanges) << "cannot follow the network's changes:" << std::strerror(errno);
        ::close(fd);
        return;
    }
    // Rules too: a rule of the helper's that something took out is put back.
    for (const int group : {RTNLGRP_IPV4_RULE, RTNLGRP_IPV6_RULE}) {
        ::setsockopt(fd, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof(group));
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &NetworkChanges::onEvents);
}

NetworkChanges::~NetworkChanges()
{
    if (m_timer) {
        m_clock->cancelTimer(*m_timer);
    }
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void NetworkChanges::onEvents()
{
    // What changed is read again whole once the changes have settled: the messages only wake us.
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EINTR || errno == ENOBUFS))) {
            continue;
        }
        break;
    }
    schedule();
}

void NetworkChanges::schedule()
{
    if (m_timer) {
        return;
    }
    m_timer = m_clock->startTimer(m_settleMs, [this]() {
        m_timer.reset();
        if (m_changed) {
            m_changed();
        }
    });
}

} // namespace tanvex::extension
