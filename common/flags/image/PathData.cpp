/*
 * Turns SVG path text into a list of command nodes and back. A reader walks the text once, without
 * backtracking, and the parser asks it for numbers or arc flags according to each command's
 * argument count. The first error ends the parse with the reader's position, and no partial list
 * is returned. Writing uses the same counts, so both directions agree on how many arguments belong
 * to a node.
 */
#include "common/flags/image/PathData.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace tanvex::common::flags {

namespace {

bool isCommandLetter(char c)
{
    switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z': return true;
    default: return false;
    }
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A cursor over text it does not own, so the text must outlive it. A failed read moves past
// leading white space only, which leaves position() at the offending character.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    [[nodiscard]] bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }
    [[nodiscard]] size_t position() const { return m_pos; }
    // The '\0' returned at the end is no command letter, digit, sign or comma, so callers need no
    // bounds check of their own.
    [[nodiscard]] char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void advance() { ++m_pos; }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos])) {
            ++m_pos;
        }
    }
    // White space with at most one comma in it.
    void skipSeparator()
    {
        skipSpace();
        if (peek() == ',') {
            ++m_pos;
            skipSpace();
        }
    }
    // Whether a number (not a command letter) comes next.
    [[nodiscard]] bool numberAhead()
    {
        skipSpace();
        const char c = peek();
        return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    }

    // Takes the longest number from here, so packed text splits by itself: "1.5-2" gives 1.5 and
    // then -2, and "1.5.5" gives 1.5 and then .5.
    std::optional<float> number()
    {
        skipSpace();
        size_t start = m_pos;
        if (peek() == '+') {
            ++start; // from_chars takes no plus sign
        }
        float value = 0;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_text.size();
        const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
        // from_chars also accepts "inf" and "nan", hence the finite test, and "+-5" must not pass
        // as -5. The error code is tested first because after a lone '+' at the end there is no
        // character at first to read.
        if (ec != std::errc() || !std::isfinite(value) || (start != m_pos && *first == '-')) {
            return std::nullopt;
        }
        m_pos = static_cast<size_t>(end - m_text.data());
        return value;
    }

    // Reads exactly one character, since SVG lets flags run into what follows: in "a1 1 0 0110 5"
    // the flags are 0 and 1 and the next number is 10. Reading them with number() would swallow
    // all of "0110".
    std::optional<float> flag()
    {
        skipSpace();
        const char c = peek();
        if (c != '0' && c != '1') {
            return std::nullopt;
        }
        ++m_pos;
        return c == '1' ? 1.0f : 0.0f;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

Error failureAt(const Reader& reader, const QString& what)
{
    return Error(ErrorKind::InvalidArgument,
                 QStringLiteral("Path data: %1 at position %2").arg(what).arg(reader.position()));
}

} // namespace

// The parser and the writer both rely on this count, so a new command needs its entry here as well
// as its letter in isCommandLetter.
int argumentCount(PathCommand command)
{
    switch (command) {
    case PathCommand::MoveTo:
    case PathCommand::RelativeMoveTo:
    case PathCommand::LineTo:
    case PathCommand::RelativeLineTo:
    case PathCommand::ReflectiveQuadTo:
    case PathCommand::RelativeReflectiveQuadTo: return 2;
    case PathCommand::HorizontalLineTo:
    case PathCommand::RelativeHorizontalLineTo:
    case PathCommand::VerticalLineTo:
    case PathCommand::RelativeVerticalLineTo: return 1;
    case PathCommand::CurveTo:
    case PathCommand::RelativeCurveTo: return 6;
    case PathCommand::ReflectiveCurveTo:
    case PathCommand::RelativeReflectiveCurveTo:
    case PathCommand::QuadTo:
    case PathCommand::RelativeQuadTo: return 4;
    case PathCommand::ArcTo:
    case PathCommand::RelativeArcTo: return 7;
    case PathCommand::Close: return 0;
    }
    return 0;
}

// Text that is empty or only white space succeeds with an empty list.
Result<std::vector<PathNode>> parsePathData(std::string_view text)
{
    Reader reader(text);
    std::vector<PathNode> nodes;
    while (!reader.atEnd()) {
        const char letter = reader.peek();
        if (!isCommandLetter(letter)) {
            return failure(failureAt(reader, QStringLiteral("'%1' is not a command").arg(QChar::fromLatin1(letter))));
        }
        if (nodes.empty() && letter != 'M' && letter != 'm') {
            return failure(failureAt(reader, QStringLiteral("the data does not start with a move")));
        }
        reader.advance();
        // The enumerators carry the values of their letters, which makes the cast work; both
        // spellings of close share one enumerator.
        PathCommand command = static_cast<PathCommand>(letter == 'z' ? 'Z' : letter);
        if (command == PathCommand::Close) {
            nodes.push_back(PathNode{command, {}});
            continue;
        }
        // A command takes one or more sets of arguments; after a move, further sets are lines.
        bool first = true;
        do {
            // Arguments past the command's count stay zero.
            PathNode node{command, {}};
            const int count = argumentCount(command);
            for (int i = 0; i < count; ++i) {
                // No comma may stand between a command letter and its first argument, so "M,1 2"
                // fails.
                if (i > 0 || !first) {
                    reader.skipSeparator();
                }
                const bool isFlag =
                    (command == PathCommand::ArcTo || command == PathCommand::RelativeArcTo) && (i == 3 || i == 4);
                const std::optional<float> value = isFlag ? reader.flag() : reader.number();
                if (!value) {
                    return failure(failureAt(reader, isFlag ? QStringLiteral("an arc flag must be 0 or 1")
                                                            : QStringLiteral("a number is missing or malformed")));
                }
                node.args[static_cast<size_t>(i)] = *value;
            }
            nodes.push_back(node);
            // "M1 2 3 4" becomes a move to 1 2 and a line to 3 4; a relative move is followed by
            // relative lines.
            if (command == PathCommand::MoveTo) {
                command = PathCommand::LineTo;
            } else if (command == PathCommand::RelativeMoveTo) {
                command = PathCommand::RelativeLineTo;
            }
            first = false;
            reader.skipSpace();
            // A comma here promises another set, so both "L1 2," and "L1 2,,3 4" are errors.
            if (reader.peek() == ',') {
                reader.advance();
                if (!reader.numberAhead()) {
                    return failure(failureAt(reader, QStringLiteral("a number is missing after a comma")));
                }
            }
        } while (reader.numberAhead());
    }
    return nodes;
}

// Every node gets its own letter, so "M1 2 3 4" comes back as "M1 2 L3 4".
QString pathDataText(std::span<const PathNode> nodes)
{
    QStringList parts;
    for (const PathNode& node : nodes) {
        QString part(QChar::fromLatin1(static_cast<char>(node.command)));
        const int count = argumentCount(node.command);
        for (int i = 0; i < count; ++i) {
            char buffer[32];
            // Without a precision to_chars writes the shortest text that reads back as the same
            // float, independent of the locale; 32 characters are ample for that.
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, node.args[static_cast<size_t>(i)]);
            if (i > 0) {
                part += QLatin1Char(' ');
            }
            part += QLatin1String(buffer, end - buffer);
        }
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace tanvex::common::flags
