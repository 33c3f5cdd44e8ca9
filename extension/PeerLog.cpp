#include "extension/PeerLog.h"

#include <QDebug>

namespace tanvex::extension {

namespace {
QString peerName(qint64 uid)
{
    return uid >= 0 ? QStringLiteral("uid %1").arg(uid) : QStringLiteral("a peer not known");
}

void writeLine(PeerLog::Category category, QtMsgType type, const QString& text)
{
    const QLoggingCategory& c = category();
    if (!c.isEnabled(type)) {
        return;
    }
    QMessageLogger logger(nullptr, 0, nullptr, c.categoryName());
    switch (type) {
    case QtDebugMsg: logger.debug(c).noquote() << text; break;
    case QtInfoMsg: logger.info(c).noquote() << text; break;
    case QtWarningMsg: logger.warning(c).noquote() << text; break;
    case QtCriticalMsg:
    case QtFatalMsg: logger.critical(c).noquote() << text; break;
    }
}

// Whether the character `c` stands in a line as an escape: what would break the line or change
// how it shows (controls, line and paragraph separators, format characters such as direction
// overrides), a backslash (so that an escape in a line is always one of ours), and half a
// surrogate pair.
bool needsEscape(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return c == U'\\';
    }
}

QString escaped(char32_t c)
{
    switch (c) {
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case U'\t': return QStringLiteral("\\t");
    case U'\\': return QStringLiteral("\\\\");
    default: break;
    }
    if (c < 0x100) {
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    }
    return c < 0x10000 ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'))
                       : QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}
} // namespace

PeerLog::PeerLog(qint64 intervalMs) : m_intervalMs(intervalMs), m_clock(common::coroutines::clockPtr())
{
}

PeerLog::~PeerLog()
{
    for (const auto& [key, logged] : m_logged) {
        m_clock->cancelTimer(logged.timer);
    }
}

void PeerLog::write(Category category, QtMsgType type, std::optional<uid_t> peer, std::string_view reason,
                    const QString& line, Naming naming)
{
    const Key key{peer ? qint64(*peer) : -1, reason};
    if (auto it = m_logged.find(key); it != m_logged.end()) {
        Logged& logged = it->second;
        ++logged.more;
        logged.alike = logged.alike && line == logged.line;
        logged.last = line;
        return;
    }
    writeLine(category, type,
              naming == Naming::WithPeer ? QStringLiteral("%1 (%2)").arg(line, peerName(key.first)) : line);
    m_logged[key] = Logged{category, type, 0, startInterval(key), line};
}

common::coroutines::Clock::TimerId PeerLog::startInterval(const Key& key)
{
    // The log ends its timers when it ends: `this` outlives every one of them.
    return m_clock->startTimer(m_intervalMs, [this, key]() { endInterval(key); });
}

void PeerLog::endInterval(const Key& key)
{
    auto it = m_logged.find(key);
    if (it == m_logged.end()) {
        return;
    }
    Logged& logged = it->second;
    if (logged.more == 0) {
        m_logged.erase(it);
        return;
    }
    writeLine(logged.category, logged.type,
              logged.alike ? QStringLiteral("%1 more like it in the last %2 ms from %3: %4")
                                 .arg(logged.more)
                                 .arg(m_intervalMs)
                                 .arg(peerName(key.first), logged.line)
                           : QStringLiteral(
                                 "%1 more lines in the last %2 ms from %3 for the reason \"%4\"; the last of them: %5")
                                 .arg(logged.more)
                                 .arg(m_intervalMs)
                                 .arg(peerName(key.first),
                                      QString::fromUtf8(key.second.data(), qsizetype(key.second.size())), logged.last));
    logged.more = 0;
    logged.alike = true;
    logged.last.clear();
    logged.timer = startInterval(key);
}

QString PeerLog::quoted(QStringView text, qsizetype maxLength)
{
    QString out;
    qsizetype taken = 0;
    while (taken < text.size()) {
        // A whole pair of surrogates is one character; half of one stands for itself.
        const bool pair = text[taken].isHighSurrogate() && taken + 1 < text.size() && text[taken + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[taken], text[taken + 1]) : text[taken].unicode();
        const QString piece = needsEscape(c) ? escaped(c) : text.mid(taken, pair ? 2 : 1).toString();
        if (out.size() + piece.size() > maxLength) {
            break;
        }
        out += piece;
        taken += pair ? 2 : 1;
    }
    if (taken < text.size()) {
        out += QStringLiteral("[... %1 more characters]").arg(text.size() - taken);
    }
    return out;
}

} // namespace tanvex::extension
