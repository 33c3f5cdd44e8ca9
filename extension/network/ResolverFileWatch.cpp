/*
 * Turns raw inotify events on a file and its folder into one delayed callback. The constructor
 * sets up both watches and a socket notifier; the notifier leads to onEvents(), which drains the
 * queue and passes relevant changes to settle(). That restarts a timer, and when it fires the file
 * is watched anew before the callback runs. A descriptor of -1 marks a watch that could not be set
 * up.
 */
#include "extension/network/ResolverFileWatch.h"

#include "extension/network/ResolverFile.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace tanvex::extension {

using resolver_file::systemWords;

ResolverFileWatch::ResolverFileWatch(QString path, qint64 quietMs, qint64 longestMs, std::function<void()> changed)
    : m_path(std::move(path)),
      m_name(QFile::encodeName(QFileInfo(m_path).fileName())),
      m_quietMs(quietMs),
      m_longestMs(longestMs),
      m_changed(std::move(changed)),
      m_clock(common::coroutines::clockPtr())
{
    // QSocketNotifier needs this thread's event dispatcher; returning here leaves m_fd at -1, so
    // watching() is false.
    if (!QAbstractEventDispatcher::instance()) {
        qCWarning(lcNameServers).noquote() << m_path << "is not watched: no event loop runs here";
        return;
    }
    // Non-blocking, because onEvents() reads until nothing is left and would otherwise stall the
    // event loop.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcNameServers).noquote() << "cannot watch" << m_path << ":" << systemWords(errno);
        return;
    }
    m_folder = ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                                   IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE |
                                       IN_ONLYDIR);
    if (m_folder < 0) {
        qCWarning(lcNameServers).noquote() << "cannot watch" << m_path << ":" << systemWords(errno);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    watchTheFile();
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { onEvents(); });
}

ResolverFileWatch::~ResolverFileWatch()
{
    if (m_timer) {
        m_clock->cancelTimer(*m_timer);
    }
    // The notifier goes before the descriptor it listens on is closed.
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void ResolverFileWatch::watchTheFile()
{
    const int file =
        ::inotify_add_watch(m_fd, QFile::encodeName(m_path).constData(), IN_MODIFY | IN_CLOSE_WRITE | IN_DONT_FOLLOW);
    // inotify gives the same number again for the same inode, so only a differing one is an old
    // watch to drop. With no file at the path the result is -1, and the folder's watch still hears
    // of one being made.
    if (m_file >= 0 && m_file != file) {
        ::inotify_rm_watch(m_fd, m_file);
    }
    m_file = file;
}

void ResolverFileWatch::onEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in size: len counts the name and its padding, and is 0 for events of
            // the file's own watch.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true; // what was lost may have been the file's
            } else if (event->wd == m_folder && event->len > 0) {
                changed = changed || std::strcmp(event->name, m_name.constData()) == 0;
            } else if (event->wd == m_file && m_file >= 0) {
                changed = changed || (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) != 0;
            }
        }
    }
    if (changed) {
        settle();
    }
}

void ResolverFileWatch::settle()
{
    const qint64 now = m_clock->monotonicMs();
    if (!m_first) {
        m_first = now;
    }
    if (m_timer) {
        m_clock->cancelTimer(*m_timer);
    }
    // Each change pushes the deadline back, but never past the first one's limit. With 200 quiet
    // and 1000 longest, a burst begun at 0 with a change at 900 is due at 1000, not 1100.
    const qint64 due = std::min(now + m_quietMs, *m_first + m_longestMs);
    m_timer = m_clock->startTimer(due - now, [this] {
        // Both are cleared first, so the next change starts a new burst and no spent timer is
        // cancelled.
        m_timer.reset();
        m_first.reset();
        // The file there now; the one `changed` may rename in is heard of by the folder and
        // watched at the next look. Nothing of the watch is touched after `changed`, which
        // may end it.
        watchTheFile();
        m_changed();
    });
}

} // namespace tanvex::extension
