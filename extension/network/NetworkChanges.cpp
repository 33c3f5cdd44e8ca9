/*
 * Turns kernel netlink messages into one delayed callback. A routing socket and an nftables socket
 * each wake a Qt notifier, whose handler empties the queue. Routing messages are dropped unread
 * and always lead to schedule(); nftables messages are parsed for the process behind the change,
 * and lead there only if it was another one or events were lost. schedule() runs a single timer,
 * and m_changed is called when it fires.
 */
#include "extension/network/NetworkChanges.h"

#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <linux/netfilter/nf_tables.h>
#include <linux/netfilter/nfnetlink.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcNetworkChanges, "tanvex.extension.network")

NetworkChanges::NetworkChanges(qint64 settleMs, std::function<void()> changed, bool listen, QObject* parent)
    : QObject(parent), m_settleMs(settleMs), m_changed(std::move(changed)), m_clock(common::coroutines::clockPtr())
{
    // schedule() works without a socket, as the clock is already set by the initializer list.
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
    // Stored only after the bind succeeded, because listening() judges by this descriptor.
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &NetworkChanges::onEvents);

    // Each change of nftables' tables ends in a new generation, which names the process that made it.
    const int filterFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_NETFILTER);
    sockaddr_nl filterLocal{};
    filterLocal.nl_family = AF_NETLINK;
    // Group n is bit n - 1 of this mask: NFNLGRP_NFTABLES is 7, which gives 1 << 6 = 64.
    filterLocal.nl_groups = 1U << (NFNLGRP_NFTABLES - 1);
    // Routing changes are still followed if this socket fails, and listening() doesn't reflect it.
    if (filterFd >= 0 && ::bind(filterFd, reinterpret_cast<sockaddr*>(&filterLocal), sizeof(filterLocal)) == 0) {
        m_filterFd = filterFd;
        m_filterNotifier = std::make_unique<QSocketNotifier>(filterFd, QSocketNotifier::Read);
        connect(m_filterNotifier.get(), &QSocketNotifier::activated, this, &NetworkChanges::onFilterEvents);
    } else if (filterFd >= 0) {
        ::close(filterFd);
    }
}

NetworkChanges::~NetworkChanges()
{
    // The timer's callback captures this object, so it must not outlive it.
    if (m_timer) {
        m_clock->cancelTimer(*m_timer);
    }
    // The notifier goes before its descriptor is closed, so that Qt never watches a closed or
    // reused number.
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_filterNotifier.reset();
    if (m_filterFd >= 0) {
        ::close(m_filterFd);
    }
}

void NetworkChanges::onFilterEvents()
{
    alignas(nlmsghdr) char buffer[16384];
    bool touched = false;
    for (;;) {
        const ssize_t got = ::recv(m_filterFd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == ENOBUFS) {
            touched = true; // events were lost: some may have been another's
            continue;
        }
        if (got <= 0) {
            break;
        }
        auto length = static_cast<unsigned int>(got);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(h, length); h = NLMSG_NEXT(h, length)) {
            // The high byte is the subsystem and the low byte the message: 10 << 8 | 15 = 2575.
            if (h->nlmsg_type != ((NFNL_SUBSYS_NFTABLES << 8) | NFT_MSG_NEWGEN)) {
                continue;
            }
            // Bytes left for attributes: a message of 36, less 16 of netlink header and 4 of
            // nfgenmsg, leaves 16.
            int attributes = int(h->nlmsg_len) - int(NLMSG_LENGTH(sizeof(nfgenmsg)));
            // The checks on nla_len keep the walk inside the message, and keep a length of 0 from
            // looping forever on one attribute.
            for (auto* a = reinterpret_cast<const nlattr*>(static_cast<const char*>(NLMSG_DATA(h)) +
                                                           NLMSG_ALIGN(sizeof(nfgenmsg)));
                 attributes >= int(sizeof(nlattr)) && a->nla_len >= sizeof(nlattr) && int(a->nla_len) <= attributes;
                 attributes -= int(NLA_ALIGN(a->nla_len)),
                            a = reinterpret_cast<const nlattr*>(reinterpret_cast<const char*>(a) + NLA_ALIGN(a->nla_len))) {
                if ((a->nla_type & NLA_TYPE_MASK) == NFTA_GEN_PROC_PID && a->nla_len >= NLA_HDRLEN + 4) {
                    quint32 pid = 0;
                    std::memcpy(&pid, reinterpret_cast<const char*>(a) + NLA_HDRLEN, 4);
                    // The pid comes in network byte order. Changes by this process don't count, or
                    // a callback that edits the filters would trigger itself again.
                    touched = touched || pid_t(ntohl(pid)) != ::getpid();
                }
            }
        }
    }
    if (touched) {
        m_filterTouched = true;
        schedule();
    }
}

void NetworkChanges::onEvents()
{
    // What changed is read again whole once the changes have settled: the messages only wake us.
    char buffer[8192];
    // Reads until the queue is empty, so that one burst of messages doesn't wake the notifier
    // again and again.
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
    // A running timer isn't restarted: with m_settleMs at 500, changes at 0, 200 and 400 ms give
    // one call at 500, and a steady stream can't postpone it.
    if (m_timer) {
        return;
    }
    m_timer = m_clock->startTimer(m_settleMs, [this]() {
        // Cleared before the call, so that a schedule() from within m_changed starts a new timer
        // instead of being ignored.
        m_timer.reset();
        if (m_changed) {
            m_changed();
        }
    });
}

} // namespace tanvex::extension
