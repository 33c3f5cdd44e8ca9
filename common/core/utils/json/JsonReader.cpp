/*
 * Turns JSON text into a tree of values, and separately cuts one array member out of a document as
 * raw slices. For the tree, a recursive-descent parser moves one cursor over UTF-8 bytes and
 * throws at the first fault; parse() catches that and returns it as an error with its byte offset.
 * The cutter walks the same structure without building values and gives up by returning nothing.
 * Both rest on the same byte classes and the same search for the end of a string. Bare words are
 * accepted as keys and strings, while trailing commas are refused.
 */
#include "common/core/utils/json/JsonReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tanvex::common::json {

namespace {

// Thrown inside Parser and caught in parse(). The offset counts bytes from the start of the UTF-8
// text.
struct ParseFailure {
    qsizetype offset;
    QString message;
};

// Bare tokens are runs of TokenChar; control characters other than whitespace end them.
enum CharClass : std::uint8_t { TokenChar, SpaceChar, StructuralChar, ControlChar };

// The order of the loops matters: tab, line feed and carriage return are first marked as control
// characters, then overwritten as space. Entries left at zero are TokenChar, which includes every
// byte from 0x80 up, so bare words may hold non-ASCII text.
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = ControlChar;
    }
    for (const unsigned char c : std::string_view(" \t\n\r")) {
        table[c] = SpaceChar;
    }
    for (const unsigned char c : std::string_view("{}[]:,\"")) {
        table[c] = StructuralChar;
    }
    return table;
}();

CharClass classOf(char c)
{
    // char may be signed; without the cast a byte such as 0xC3 would give a negative index.
    return CharClass(kCharClass[static_cast<unsigned char>(c)]);
}

// First '"' or '\\' in [p, end), or end. Eight bytes at a time: a byte equal to the searched one
// becomes zero after the xor, and the lowest byte flagged by the zero test is always a real hit.
const char* findQuoteOrBackslash(const char* p, const char* end)
{
    // Taking the lowest flagged byte as the first one in memory holds only for little-endian
    // words; elsewhere the byte loop below does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t word;
            // Copied rather than read through a cast pointer, since p can have any alignment.
            std::memcpy(&word, p, 8);
            const std::uint64_t quotes = word ^ (ones * '"');
            const std::uint64_t slashes = word ^ (ones * '\\');
            const std::uint64_t hits = ((quotes - ones) & ~quotes & highs) | ((slashes - ones) & ~slashes & highs);
            if (hits) {
                // A flag is the top bit of its byte, so a quote in byte 3 sets bit 31, and 31 >> 3
                // gives 3 again.
                return p + (std::countr_zero(hits) >> 3);
            }
            p += 8;
        }
    }
    // Handles the last seven bytes or fewer, which must not be read as a whole word.
    while (p != end && *p != '"' && *p != '\\') {
        ++p;
    }
    return p;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number grammar of JSON: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
        }
        return i > from;
    };
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    // A leading zero stands alone: for "012" the scan stops after one character, the final length
    // check fails, and the token is read as a string.
    if (i < s.size() && s[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    // The whole token has to match, so "1.2.3" is not a number.
    return i == s.size();
}

// Expects a code point that is not a surrogate; readEscape replaces those first. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Object keys repeat across the records of a document; one QString per distinct short key is
// shared by all of them instead of converting each occurrence.
class KeyCache {
public:
    KeyCache() : m_slots(kSlots) {}

    QString get(const char* s, std::size_t n)
    {
        // A slot stores at most kMaxLength bytes, so longer keys are converted each time and never
        // cached.
        if (n > kMaxLength) {
            return QString::fromUtf8(s, qsizetype(n));
        }
        std::uint64_t hash = 14695981039346656037ULL;
        for (std::size_t i = 0; i < n; ++i) {
            hash = (hash ^ static_cast<unsigned char>(s[i])) * 1099511628211ULL;
        }
        Slot& slot = m_slots[hash % kSlots];
        // The hash only picks the slot; length and bytes decide. Two keys that fall into one slot
        // push each other out, which costs a conversion but can't return the wrong key.
        if (slot.length != n || std::memcmp(slot.bytes, s, n) != 0) {
            std::memcpy(slot.bytes, s, n);
            slot.length = n;
            slot.text = QString::fromUtf8(s, qsizetype(n));
        }
        return slot.text;
    }

private:
    static constexpr std::size_t kMaxLength = 32;
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        char bytes[kMaxLength];
        std::size_t length = kMaxLength + 1; // matches no key
        QString text;
    };
    std::vector<Slot> m_slots;
};

// Each parse method leaves the cursor just past what it read. A failure leaves the cursor and the
// shared stacks wherever they were, so an instance reads one document and is then dropped.
class Parser {
public:
    Parser(const char* begin, const char* end) : m_begin(begin), m_p(begin), m_end(end) {}

    JsonValue parseDocument()
    {
        // Only space may follow the value: "1 2" fails at offset 2.
        JsonValue value = parseValue(0);
        skipSpace();
        if (m_p != m_end) {
            failExpected("end of input");
        }
        return value;
    }

private:
    [[noreturn]] void failAt(const char* at, QString message) const
    {
        throw ParseFailure{at - m_begin, std::move(message)};
    }

    [[noreturn]] void failExpected(const char* what) const
    {
        // A comment start gets its own message wherever something else was expected. The length
        // test keeps the look at the second byte inside the input.
        if (m_end - m_p >= 2 && m_p[0] == '/' && (m_p[1] == '/' || m_p[1] == '*')) {
            failAt(m_p, QStringLiteral("comments are not allowed"));
        }
        QString found;
        if (m_p == m_end) {
            // Printable ASCII is shown as itself, any other byte in hex, such as 0x01, because a
            // single byte of a longer UTF-8 sequence is not a character.
            found = QStringLiteral("the input ended");
        } else if (const auto c = static_cast<unsigned char>(*m_p); c >= 0x20 && c < 0x7F) {
            found = QStringLiteral("found '%1'").arg(QChar(c));
        } else {
            found = QStringLiteral("found byte 0x%1").arg(uint(c), 2, 16, QChar(u'0'));
        }
        failAt(m_p, QStringLiteral("expected %1 but %2").arg(QLatin1StringView(what), found));
    }

    void skipSpace()
    {
        while (m_p != m_end && classOf(*m_p) == SpaceChar) {
            ++m_p;
        }
    }

    void enter(int depth) const
    {
        // Depth counts open containers, the outermost being 1, so exactly kMaxJsonDepth levels
        // still pass. This bounds the recursion between parseValue, parseObject and parseArray,
        // which would otherwise grow the call stack with the input.
        if (depth > kMaxJsonDepth) {
            failAt(m_p, QStringLiteral("nesting deeper than %1 levels").arg(kMaxJsonDepth));
        }
    }

    JsonValue parseValue(int depth)
    {
        skipSpace();
        if (m_p == m_end) {
            failExpected("a value");
        }
        switch (*m_p) {
        case '{': return parseObject(depth + 1);
        case '[': return parseArray(depth + 1);
        case '"': return JsonValue::string(parseQuoted(false));
        case '}':
        case ']':
        case ':':
        case ',': failExpected("a value");
        default: return parseBareValue();
        }
    }

    JsonValue parseObject(int depth)
    {
        enter(depth);
        ++m_p;
        skipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return JsonValue::fromObject({});
        }
        // Entries from `base` up belong to this object, those below to the objects around it. In
        // {"a":1,"b":{"c":2}} the inner object starts with base 1, stores c at index 1, and
        // shrinks the stack back to 1 before b is stored there.
        const std::size_t base = m_members.size();
        for (;;) {
            skipSpace();
            QString key = parseKey();
            skipSpace();
            if (m_p == m_end || *m_p != ':') {
                failExpected("':'");
            }
            ++m_p;
            JsonValue value = parseValue(depth);
            // Stored only once the value is complete. By then nested objects have taken their
            // entries off again, so this object's members lie side by side.
            m_members.push_back({std::move(key), std::move(value)});
            skipSpace();
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p != m_end && *m_p == '}') {
                    // Checked here for the clearer message; the next turn would only report a
                    // missing key.
                    failAt(m_p, QStringLiteral("trailing comma before '}'"));
                }
                continue;
            }
            if (m_p != m_end && *m_p == '}') {
                ++m_p;
                break;
            }
            failExpected("',' or '}'");
        }
        JsonObject object;
        // The count is known now, so the storage is sized once. It includes repeated keys; how
        // those are handled is up to insert().
        object.reserve(qsizetype(m_members.size() - base));
        for (std::size_t i = base; i < m_members.size(); ++i) {
            object.insert(std::move(m_members[i].key), std::move(m_members[i].value));
        }
        // Drops the moved-from entries but keeps the vector's capacity for the containers that
        // follow.
        m_members.resize(base);
        return JsonValue::fromObject(std::move(object));
    }

    JsonValue parseArray(int depth)
    {
        enter(depth);
        ++m_p;
        skipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return JsonValue::fromArray({});
        }
        // The same scheme as in parseObject, on a stack of its own. In [[1,2],3] the inner array
        // uses indices 0 and 1, empties them, and is then itself stored at 0, with 3 after it.
        const std::size_t base = m_elements.size();
        for (;;) {
            JsonValue element = parseValue(depth);
            m_elements.push_back(std::move(element));
            skipSpace();
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                skipSpace();
                if (m_p != m_end && *m_p == ']') {
                    failAt(m_p, QStringLiteral("trailing comma before ']'"));
                }
                continue;
            }
            if (m_p != m_end && *m_p == ']') {
                ++m_p;
                break;
            }
            failExpected("',' or ']'");
        }
        JsonArray array;
        array.reserve(qsizetype(m_elements.size() - base));
        for (std::size_t i = base; i < m_elements.size(); ++i) {
            array.append(std::move(m_elements[i]));
        }
        m_elements.resize(base);
        return JsonValue::fromArray(std::move(array));
    }

    QString parseKey()
    {
        if (m_p != m_end && *m_p == '"') {
            return parseQuoted(true);
        }
        // A bare key is taken as written: true, null or 12 before a colon is just a name, and a
        // backslash has no special meaning.
        const std::string_view token = bareToken();
        // An empty token means the cursor is on a structural or control character or at the end,
        // as in {,"a":1}.
        if (token.empty()) {
            failExpected("a key");
        }
        return m_keys.get(token.data(), token.size());
    }

    // The run of token characters at the cursor; rejects what would be a comment.
    std::string_view bareToken()
    {
        const char* start = m_p;
        while (m_p != m_end && classOf(*m_p) == TokenChar) {
            ++m_p;
        }
        const std::string_view token(start, std::size_t(m_p - start));
        if (const auto comment = std::min(token.find("//"), token.find("/*")); comment != std::string_view::npos) {
            failAt(start + comment, QStringLiteral("comments are not allowed"));
        }
        return token;
    }

    JsonValue parseBareValue()
    {
        static const JsonValue trueValue = JsonValue::fromBool(true);
        static const JsonValue falseValue = JsonValue::fromBool(false);
        const std::string_view token = bareToken();
        if (token.empty()) {
            failExpected("a value");
        }
        // These words are matched exactly; "Null" or "True" ends up as a string below.
        if (token == "null") {
            return JsonValue::null();
        }
        if (token == "true") {
            return trueValue;
        }
        if (token == "false") {
            return falseValue;
        }
        // A number keeps its text and is converted only when decoded, so 1.10 stays "1.10" and
        // long numbers lose no digits here. The grammar allows ASCII only, which makes Latin-1
        // exact.
        if (isJsonNumber(token)) {
            return JsonValue::literal(QString::fromLatin1(token.data(), qsizetype(token.size())));
        }
        return JsonValue::string(QString::fromUtf8(token.data(), qsizetype(token.size())));
    }

    // A quoted string at the cursor, without its quotes and with its escapes resolved.
    QString parseQuoted(bool isKey)
    {
        // Kept for the error: an unterminated string is reported at its opening quote, not at the
        // end of the input where the search stopped.
        const char* open = m_p;
        const char* start = m_p + 1;
        // Only a quote or a backslash stops the search, so raw line breaks within the quotes
        // become part of the string.
        const char* p = findQuoteOrBackslash(start, m_end);
        if (p == m_end) {
            failAt(open, QStringLiteral("unterminated string"));
        }
        // Without escapes the bytes are converted straight from the input, and keys can go through
        // the cache. A key with escapes takes the slower way below and is not cached.
        if (*p == '"') {
            m_p = p + 1;
            const auto n = qsizetype(p - start);
            return isKey ? m_keys.get(start, std::size_t(n)) : QString::fromUtf8(start, n);
        }
        m_scratch.clear();
        const char* run = start;
        // At the top of each turn p is on a backslash and `run` marks the first byte not yet
        // copied. For a\nb the turn copies "a", adds the line feed, finds the closing quote and
        // copies "b".
        for (;;) {
            m_scratch.append(run, std::size_t(p - run));
            // The search resumes behind the escape, so an escaped quote can't end the string.
            p = readEscape(p, open);
            run = p;
            p = findQuoteOrBackslash(p, m_end);
            if (p == m_end) {
                failAt(open, QStringLiteral("unterminated string"));
            }
            if (*p == '"') {
                m_scratch.append(run, std::size_t(p - run));
                m_p = p + 1;
                return QString::fromUtf8(m_scratch.data(), qsizetype(m_scratch.size()));
            }
        }
    }

    // Resolves the escape at p (a backslash) into m_scratch; returns the position after it.
    const char* readEscape(const char* p, const char* open)
    {
        if (m_end - p < 2) {
            failAt(open, QStringLiteral("unterminated string"));
        }
        switch (p[1]) {
        case '"': m_scratch += '"'; return p + 2;
        case '\\': m_scratch += '\\'; return p + 2;
        case '/': m_scratch += '/'; return p + 2;
        case 'b': m_scratch += '\b'; return p + 2;
        case 'f': m_scratch += '\f'; return p + 2;
        case 'n': m_scratch += '\n'; return p + 2;
        case 'r': m_scratch += '\r'; return p + 2;
        case 't': m_scratch += '\t'; return p + 2;
        case 'u': break;
        default: failAt(p, QStringLiteral("invalid escape sequence"));
        }
        // hex4 has checked that all six bytes of the escape exist, so moving p by 6 stays inside
        // the input.
        char32_t unit = hex4(p);
        p += 6;
        // Characters above U+FFFF come as two escapes. D83D then DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. If the second is no low surrogate, p stays in front of it and it is
        // read as an escape of its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && m_end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
            const char32_t low = hex4(p);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                p += 6;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form, so it becomes the replacement
        // character.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;
        }
        appendUtf8(m_scratch, unit);
        return p;
    }

    // The four hex digits of the \u escape at p.
    char32_t hex4(const char* p) const
    {
        if (m_end - p < 6) {
            failAt(p, QStringLiteral("invalid escape sequence"));
        }
        char32_t value = 0;
        for (int i = 2; i < 6; ++i) {
            const char c = p[i];
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                failAt(p, QStringLiteral("invalid escape sequence"));
            }
            // One hex digit at a time: 00e9 runs through 0, 0, 14 and ends at 14 * 16 + 9 = 233.
            value = value * 16 + char32_t(digit);
        }
        return value;
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    // Members and elements of the containers being read, innermost last; each container takes
    // its own from the top when it closes, so no container grows element by element.
    std::vector<JsonObject::Entry> m_members;
    std::vector<JsonValue> m_elements;
    std::string m_scratch;
    KeyCache m_keys;
};

// Walks a document as the parser reads it, without building anything: where values begin and
// end. Each step returns false for anything it does not take as valid.
class Scanner {
public:
    // Elements nested deeper than this inside the cut array are not cut (far below
    // kMaxJsonDepth, so a part reads as the whole would).
    static constexpr int kMaxDepth = 32;

    Scanner(const char* begin, const char* end) : p(begin), m_end(end) {}

    void skipSpace()
    {
        while (p != m_end && classOf(*p) == SpaceChar) {
            ++p;
        }
    }

    [[nodiscard]] bool at(char c) const { return p != m_end && *p == c; }
    [[nodiscard]] bool atEnd() const { return p == m_end; }

    // A quoted string or a bare token; `text` is its raw bytes, `escaped` whether it has escapes.
    bool key(std::string_view& text, bool& escaped)
    {
        const char* start = p;
        if (at('"')) {
            if (!skipQuoted(escaped)) {
                return false;
            }
            // p is already past the closing quote, so both quotes come off the length: for "ab" it
            // is 4 - 2 = 2.
            text = std::string_view(start + 1, std::size_t(p - start - 2));
            return true;
        }
        escaped = false;
        skipToken();
        text = std::string_view(start, std::size_t(p - start));
        return !text.empty();
    }

    // One value, nested at most `depth` more levels.
    bool value(int depth)
    {
        skipSpace();
        if (atEnd()) {
            return false;
        }
        switch (*p) {
        case '"': {
            bool escaped = false;
            return skipQuoted(escaped);
        }
        case '{': return container('}', depth, true);
        case '[': return container(']', depth, false);
        default: {
            const char* start = p;
            skipToken();
            // No progress means a structural or control character where a value should be.
            return p != start;
        }
        }
    }

    // Open to splitArrayMember, which steps over punctuation itself and cuts slices from it. After
    // a step has returned false the position has no meaning, and the caller has to give up.
    const char* p;

private:
    void skipToken()
    {
        while (p != m_end && classOf(*p) == TokenChar) {
            ++p;
        }
    }

    bool skipQuoted(bool& escaped)
    {
        escaped = false;
        const char* q = p + 1;
        while (true) {
            q = findQuoteOrBackslash(q, m_end);
            if (q == m_end) {
                return false;
            }
            if (*q == '"') {
                p = q + 1;
                return true;
            }
            escaped = true;
            if (m_end - q < 2) {
                return false;
            }
            q += 2;
        }
    }

    bool container(char close, int depth, bool isObject)
    {
        // `depth` is the number of levels still allowed: at 0 a string or bare token is still
        // accepted, but no further container.
        if (depth <= 0) {
            return false;
        }
        ++p;
        skipSpace();
        if (at(close)) {
            ++p;
            return true;
        }
        while (true) {
            if (isObject) {
                skipSpace();
                std::string_view name;
                bool escaped = false;
                if (!key(name, escaped)) {
                    return false;
                }
                skipSpace();
                if (!at(':')) {
                    return false;
                }
                ++p;
            }
            if (!value(depth - 1)) {
                return false;
            }
            skipSpace();
            if (at(close)) {
                ++p;
                return true;
            }
            if (!at(',')) {
                return false;
            }
            // A trailing comma needs no test of its own: the next turn finds no key or no value
            // before the closing bracket and returns false.
            ++p;
        }
    }

    const char* m_end;
};

} // namespace

// Walks the members of the outermost object once. For the key "l", {"l":[1,2]} gives the elements
// 1 and 2 and the rest {"l":[]}. Whatever it can't cut with certainty gives nothing instead of a
// partial result.
std::optional<ArrayParts> splitArrayMember(QByteArrayView utf8, std::string_view key)
{
    const char* begin = utf8.data();
    Scanner scan(begin, begin + utf8.size());
    scan.skipSpace();
    if (!scan.at('{')) {
        return std::nullopt;
    }
    ++scan.p;
    ArrayParts out;
    const char* arrayOpen = nullptr;
    const char* arrayClose = nullptr;
    scan.skipSpace();
    if (scan.at('}')) {
        return std::nullopt;
    }
    while (true) {
        scan.skipSpace();
        std::string_view name;
        bool escaped = false;
        // Names are compared as raw bytes, so a key spelled with escapes could equal `key`
        // unnoticed. Any such key ends the attempt.
        if (!scan.key(name, escaped) || escaped) {
            return std::nullopt;
        }
        scan.skipSpace();
        if (!scan.at(':')) {
            return std::nullopt;
        }
        ++scan.p;
        scan.skipSpace();
        if (name == key) {
            // A second member with this name can't be expressed by one cut, and a value that is
            // not an array has no elements.
            if (arrayOpen || !scan.at('[')) {
                return std::nullopt;
            }
            arrayOpen = scan.p;
            ++scan.p;
            scan.skipSpace();
            // An empty array skips the loop with the cursor already on its closing bracket, where
            // the loop would also leave it.
            if (!scan.at(']')) {
                while (true) {
                    scan.skipSpace();
                    const char* start = scan.p;
                    if (!scan.value(Scanner::kMaxDepth)) {
                        return std::nullopt;
                    }
                    // The slice runs from the first to the last byte of the element, without the
                    // space around it.
                    out.elements.append(QByteArrayView(start, scan.p - start));
                    scan.skipSpace();
                    if (scan.at(']')) {
                        break;
                    }
                    if (!scan.at(',')) {
                        return std::nullopt;
                    }
                    ++scan.p;
                    scan.skipSpace();
                    if (scan.at(']')) {
                        return std::nullopt; // a trailing comma
                    }
                }
            }
            arrayClose = scan.p;
            ++scan.p;
        } else if (!scan.value(kMaxJsonDepth - 1)) {
            // The limit is one less than kMaxJsonDepth because the outermost object already takes
            // a level, which matches how Parser counts.
            return std::nullopt;
        }
        scan.skipSpace();
        if (scan.at('}')) {
            ++scan.p;
            break;
        }
        if (!scan.at(',')) {
            return std::nullopt;
        }
        ++scan.p;
    }
    scan.skipSpace();
    // Catches both text after the closing brace and a document in which the key never came up.
    if (!scan.atEnd() || !arrayOpen) {
        return std::nullopt;
    }

    // Keeps everything up to and including '[' and then everything from ']' on. In {"l":[1,2]} the
    // brackets are at 5 and 9 of 11 bytes, so 6 bytes and then 2 are taken.
    out.rest = QByteArray(begin, arrayOpen - begin + 1);
    out.rest.append(QByteArrayView(arrayClose, utf8.size() - (arrayClose - begin)));
    return out;
}

Result<JsonValue> parse(QByteArrayView utf8)
{
    try {
        // Empty input needs no special case: parseValue reports that a value was expected but the
        // input ended, at offset 0.
        Parser parser(utf8.data(), utf8.data() + utf8.size());
        return parser.parseDocument();
    } catch (const ParseFailure& f) {
        return failure(ErrorKind::Json,
                       QStringLiteral("Unexpected JSON token at offset %1: %2").arg(f.offset).arg(f.message));
    }
}

Result<JsonValue> parse(QStringView text)
{
    // The bytes only have to live through the call, since the strings in the tree are copies.
    // Error offsets count these UTF-8 bytes, not the characters of `text`: an é before the fault
    // counts as two.
    const QByteArray utf8 = text.toUtf8();
    return parse(QByteArrayView(utf8));
}

} // namespace tanvex::common::json
