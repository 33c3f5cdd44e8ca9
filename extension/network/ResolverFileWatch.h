#pragma once

#include "common/core/coroutines/Clock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace tanvex::extension {

// The resolver file's changes, heard through inotify: its folder tells of the name (a file or a
// link made there, renamed there or removed), the file itself of writes in place (also where it is
// a mount point, whose writes reach no watch of its folder). `changed` is called once the changes
// have been quiet for a while (bounded), on the clock current at the watch's making.
class ResolverFileWatch final {
public:
    ResolverFileWatch(QString path, qint64 quietMs, qint64 longestMs, std::function<void()> changed);
    ~ResolverFileWatch();
    ResolverFileWatch(const ResolverFileWatch&) = delete;
    ResolverFileWatch& operator=(const ResolverFileWatch&) = delete;

    [[nodiscard]] bool watching() const { return m_fd >= 0; }

private:
    // The file at the path now (a new one after each rename over it); a link there is watched
    // itself, not what it names.
    void watchTheFile();
    void onEvents();
    // A writer's changes come in a burst (a file cut, then written): the file is looked at once
    // they have been quiet, not in the middle of them.
    void settle();

    QString m_path;
    QByteArray m_name;
    qint64 m_quietMs;
    qint64 m_longestMs;
    std::function<void()> m_changed;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    int m_fd = -1;
    int m_folder = -1;
    int m_file = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<common::coroutines::Clock::TimerId> m_timer;
    std::optional<qint64> m_first; // when the first change not looked at yet came
};

} // namespace tanvex::extension
