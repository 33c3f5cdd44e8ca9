#pragma once

#include "common/core/coroutines/Clock.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tanvex::extension {

// The helper's log for what its peers cause: no line a client can make the helper write is written
// at the client's pace. Each kind of line (its reason, a literal) is written once per user and
// interval, at once; the others of that user and reason are counted, and the count is written at
// the end of the interval, which then starts again (an interval without any ends the watch). The
// count says what it counts: more of the same line, or more lines for that reason (and the last of
// them, which may tell what the first does not). What a peer sent reaches a line only through
// quoted().
//
// Lines are written on behalf of a peer: the one named, or the one whose request is being handled
// now (speakingFor), so that the tunnel's own lines count against the user who asked for them.
class PeerLog final {
public:
    using Category = const QLoggingCategory& (*)();
    // Whether the first line of an interval names the user (the lines whose text is fixed do not).
    enum class Naming { WithPeer, AsIs };

    static constexpr qint64 kDefaultIntervalMs = 10000;
    // Characters of a peer's text that reach a line, at most (escapes counted as written).
    static constexpr qsizetype kMaxQuoted = 400;

    explicit PeerLog(qint64 intervalMs = kDefaultIntervalMs);
    ~PeerLog();
    Q_DISABLE_COPY_MOVE(PeerLog)

    [[nodiscard]] qint64 intervalMs() const { return m_intervalMs; }

    // Writes `line` to `category` at `type`, unless a line of this user and reason was written in
    // the interval that runs: then it is counted. `peer` none: a peer not known.
    void write(Category category, QtMsgType type, std::optional<uid_t> peer, std::string_view reason,
               const QString& line, Naming naming = Naming::WithPeer);
    // The same, for the peer whose request is handled now (speakingFor).
    void write(Category category, QtMsgType type, std::string_view reason, const QString& line,
               Naming naming = Naming::WithPeer)
    {
        write(category, type, m_speaker, reason, line, naming);
    }

    // While the value lives, lines without a peer of their own are written for `peer`.
    class Speaking {
    public:
        Speaking(PeerLog& log, std::optional<uid_t> peer) : m_log(log), m_previous(std::exchange(log.m_speaker, peer))
        {
        }
        ~Speaking() { m_log.m_speaker = m_previous; }
        Q_DISABLE_COPY_MOVE(Speaking)

    private:
        PeerLog& m_log;
        std::optional<uid_t> m_previous;
    };
    [[nodiscard]] Speaking speakingFor(std::optional<uid_t> peer) { return Speaking(*this, peer); }
    // The peer whose request is handled now; none outside a request.
    [[nodiscard]] std::optional<uid_t> speaker() const { return m_speaker; }

    // `text` (a peer's, or one that quotes a peer's) as it may stand in a line: every control,
    // format and line-separating character and every backslash escaped (\n, \t, \\, \xHH, \uHHHH),
    // and cut after kMaxQuoted characters with a note of how many more there were.
    [[nodiscard]] static QString quoted(QStringView text, qsizetype maxLength = kMaxQuoted);

private:
    // A user (-1: not known) and the reason.
    using Key = std::pair<qint64, std::string_view>;
    struct Logged {
        Category category = nullptr;
        QtMsgType type = QtWarningMsg;
        qint64 more = 0;
        common::coroutines::Clock::TimerId timer{};
        QString line; // the first
        QString last; // of those counted
        bool alike = true; // whether every one counted is the first line again
    };
    common::coroutines::Clock::TimerId startInterval(const Key& key);
    void endInterval(const Key& key);

    qint64 m_intervalMs;
    std::optional<uid_t> m_speaker;
    std::map<Key, Logged> m_logged;
    std::shared_ptr<common::coroutines::Clock> m_clock;
};

} // namespace tanvex::extension
