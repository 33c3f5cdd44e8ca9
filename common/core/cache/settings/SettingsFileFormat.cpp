#include "common/core/cache/settings/SettingsFileFormat.h"

#include <QDataStream>
#include <QDateTime>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tanvex::common::settings {

namespace {

// ---- Writing ------------------------------------------------------------------------------------

constexpr char kUpperHex[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A key or section name: letters, digits and "_-." as they are, '/' as '\', other characters as
// %XX (up to U+00FF) or %UXXXX.
void appendKey(QByteArray& out, QStringView key)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kUpperHex[c >> 4];
            out += kUpperHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kUpperHex[(c >> shift) & 0xF];
            }
        }
    }
}

// A value of a kind the INI text cannot show as plain text, as "@Kind(...)" with the bytes of
// its QDataStream form.
QString streamedText(const QVariant& value)
{
    const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
    }
    return (dateTime ? QStringLiteral("@DateTime(") : QStringLiteral("@Variant(")) + QString::fromLatin1(bytes) + u')';
}

// One value as text, before escaping. Text and numbers are themselves (a leading '@' doubled);
// other kinds are marked with '@'.
QString valueText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: return QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')';
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null)) {
            return QStringLiteral("@String(") + text + u')';
        }
        if (text.startsWith(u'@')) {
            text.prepend(u'@');
        }
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: return streamedText(value);
    }
}

// Escapes `text` into `out`: C escapes for control characters, quotes and backslashes; the whole
// value in quotes when it holds ';', ',' or '=' or starts or ends with a space. Text is UTF-8,
// except the byte forms ("@ByteArray(", "@Variant(", "@DateTime("), whose characters above 0x7E
// are escaped as \x.. so the bytes come back unchanged.
void appendEscaped(QByteArray& out, const QString& text)
{
    const bool bytes =
        text.startsWith(u"@ByteArray(") || text.startsWith(u"@Variant(") || text.startsWith(u"@DateTime(");
    const qsizetype start = out.size();
    bool quoted = false;
    // After a numeric escape a hex digit would be read as part of it: it is escaped too.
    bool afterNumber = false;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=') {
            quoted = true;
        }
        if (afterNumber && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        afterNumber = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            afterNumber = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && bytes)) {
                out += "\\x" + QByteArray::number(c, 16);
                afterNumber = true;
            } else if (bytes) {
                out += char(c);
            } else {
                out += QByteArray(utf8(QStringView(&qc, 1)));
            }
        }
    }
    if (quoted || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(QByteArray& out, const QVariant& value)
{
    const int type = value.metaType().id();
    // A list of one is not written as a list: "a" would read back as a plain text.
    if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "@Invalid()"; // reads back as an empty list, not as a list of one empty text
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0) {
                out += ", ";
            }
            appendEscaped(out, valueText(items.at(i)));
        }
        return;
    }
    appendEscaped(out, valueText(value));
}

// ---- Reading ------------------------------------------------------------------------------------

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One logical line of the text from `pos` on: blank lines and lines starting with ';' are
// skipped; a line ends at an unquoted line break or ';' (the rest is a comment, read as the
// next line); a backslash keeps the character after it (a line break too). `equals` is the
// position in the line of its first unquoted '=', or -1. False at the end of the text.
bool nextLine(QByteArrayView text, qsizetype& pos, QByteArrayView& line, qsizetype& equals)
{
    const qsizetype size = text.size();
    qsizetype start = pos;
    while (start < size && isBlank(text.at(start))) {
        ++start;
    }
    qsizetype at = -1;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < size) {
        const char c = text.at(i++);
        if (c == '=') {
            if (!inQuotes && at < 0) {
                at = i - 1;
            }
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = text.at(i++);
                // \n\r and \r\n are one line break
                if (i < size && ((escaped == '\n' && text.at(i) == '\r') || (escaped == '\r' && text.at(i) == '\n'))) {
                    ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && text.at(i) != '\n' && text.at(i) != '\r') {
                    ++i;
                }
                while (i < size && isBlank(text.at(i))) {
                    ++i;
                }
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = text.sliced(start, i - start);
    equals = at < 0 ? -1 : at - start;
    return !line.isEmpty();
}

// A key or section name as written by appendKey; a '%' that starts no escape is itself.
QString unescapedKey(QByteArrayView escaped)
{
    const QString text = QString::fromUtf8(escaped);
    QString key;
    key.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == text.size() - 1) {
            key += c;
            ++i;
            continue;
        }
        const bool wide = text.at(i + 1) == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code =
            first + digits <= text.size() ? QStringView(text).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            key += u'%';
            ++i;
            continue;
        }
        key += QChar(code);
        i = first + digits;
    }
    return key;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int octalValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

char simpleEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return c;
    default: return 0;
    }
}

// The text of a value, unescaped: one text, or a list when unquoted commas separate items.
// Spaces around an unquoted item go; quoted text keeps them.
struct ValueText {
    QString text;
    QStringList items;
    bool isList = false;
};

ValueText unescapedValue(QByteArrayView value)
{
    // An empty value is an empty text, not a null one (the items of a list after the first are
    // null when empty, as Qt reads them).
    ValueText result{.text = QStringLiteral("")};
    QString& current = result.text;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = value.size();
    qsizetype i = 0;
    bool inQuotes = false;
    bool currentQuoted = false;
    // Trailing spaces are taken off down to here: not those that an escape or a closing quote wrote.
    qsizetype keep = 0;
    const auto skipSpaces = [&] {
        while (i < size && (value.at(i) == ' ' || value.at(i) == '\t')) {
            ++i;
        }
    };
    const auto chopSpaces = [&] {
        while (current.size() > keep && (current.back() == u' ' || current.back() == u'\t')) {
            current.chop(1);
        }
    };
    const auto finish = [&]() -> ValueText {
        if (result.isList) {
            result.items.append(current);
        }
        return std::move(result);
    };
    // A numeric escape: its digits from `i` on, in base 16 or 8, as one UTF-16 unit.
    const auto number = [&](char16_t code, int (*digit)(char), int shift) {
        for (int d = 0; i < size && (d = digit(value.at(i))) >= 0; ++i) {
            code = char16_t((code << shift) + d);
        }
        current += QChar(code);
    };

    skipSpaces();
    while (i < size) {
        const char c = value.at(i);
        if (c == '\\') {
            if (++i >= size) {
                return finish();
            }
            const char escaped = value.at(i++);
            if (const char plain = simpleEscape(escaped)) {
                current += QLatin1Char(plain);
            } else if (escaped == 'x') {
                if (i >= size) {
                    return finish();
                }
                if (hexValue(value.at(i)) >= 0) {
                    number(0, hexValue, 4);
                    if (i >= size) {
                        return finish();
                    }
                }
            } else if (const int octal = octalValue(escaped); octal >= 0) {
                number(char16_t(octal), octalValue, 3);
                if (i >= size) {
                    return finish();
                }
            } else if (escaped == '\n' || escaped == '\r') {
                // A continued line: the break goes (with its partner of a \r\n or \n\r pair).
                if (i < size && (value.at(i) == '\n' || value.at(i) == '\r') && value.at(i) != escaped) {
                    ++i;
                }
            }
            // Any other escaped character is dropped.
            keep = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                keep = current.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!currentQuoted) {
                chopSpaces();
            }
            result.isList = true;
            result.items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
            keep = 0;
        } else {
            qsizetype end = i + 1;
            while (end < size && value.at(end) != '\\' && value.at(end) != '"' && value.at(end) != ',') {
                ++end;
            }
            current += QString(utf8(value.sliced(i, end - i)));
            i = end;
        }
    }
    if (!currentQuoted) {
        chopSpaces();
    }
    return finish();
}

// The numbers of "@Kind(a b ...)" from the '(' at `open` on.
QStringList arguments(QStringView text, qsizetype open)
{
    QStringList result;
    QString item;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u')') {
            result.append(item);
        } else if (c == u' ') {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

QVariant streamedValue(QStringView text, qsizetype from, QDataStream::Version version)
{
    QByteArray bytes = text.sliced(from).toLatin1();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant result;
    stream >> result;
    return result;
}

// The value a text stands for: "@Kind(...)" forms are decoded, "@@" is a text starting with '@'.
QVariant typedValue(const QString& text)
{
    if (!text.startsWith(u'@')) {
        return text;
    }
    if (text.endsWith(u')')) {
        if (text.startsWith(u"@ByteArray(")) {
            return QStringView(text).sliced(11).chopped(1).toLatin1();
        }
        if (text.startsWith(u"@String(")) {
            return QStringView(text).sliced(8).chopped(1).toString();
        }
        if (text.startsWith(u"@Variant(")) {
            return streamedValue(text, 9, QDataStream::Qt_4_0);
        }
        if (text.startsWith(u"@DateTime(")) {
            return streamedValue(text, 10, QDataStream::Qt_5_6);
        }
        if (text.startsWith(u"@Rect(")) {
            if (const QStringList a = arguments(text, 5); a.size() == 4) {
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
            }
        } else if (text.startsWith(u"@Size(")) {
            if (const QStringList a = arguments(text, 5); a.size() == 2) {
                return QSize(a[0].toInt(), a[1].toInt());
            }
        } else if (text.startsWith(u"@Point(")) {
            if (const QStringList a = arguments(text, 6); a.size() == 2) {
                return QPoint(a[0].toInt(), a[1].toInt());
            }
        } else if (text == u"@Invalid()") {
            return {};
        }
    }
    if (text.startsWith(u"@@")) {
        return text.sliced(1);
    }
    return text;
}

// A list of texts, or of values when an item has an "@Kind(...)" form.
QVariant listValue(const QStringList& items)
{
    QStringList texts = items;
    for (QString& item : texts) {
        if (!item.startsWith(u'@')) {
            continue;
        }
        if (item.size() < 2 || item.at(1) != u'@') {
            QVariantList values;
            values.reserve(items.size());
            for (const QString& each : items) {
                values.append(typedValue(each));
            }
            return values;
        }
        item.remove(0, 1);
    }
    return texts;
}

// The key prefix of a "[section]" line: none for General; a section literally named "General"
// is written "%General".
QString sectionPrefix(QByteArrayView line)
{
    qsizetype close = line.indexOf(']');
    if (close < 0) {
        close = line.size();
    }
    const QByteArrayView name = line.first(close).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0) {
        return {};
    }
    if (name.compare("%general", Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(name.sliced(1)) + u'/';
    }
    return unescapedKey(name) + u'/';
}

// Whether Qt finds the value of `key`: Qt keeps an empty key, and one with a leading, trailing or
// doubled '/' (from "/k=1", "a//b=1", "[s/]" or "[/s]"), but looks every key up with those
// slashes taken out, so it never reads them.
bool isReachableKey(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(u"//");
}

} // namespace

QByteArray settingsFileText(const QSettings::SettingsMap& values)
{
    // Sections in order of name (General, the keys without '/', first), keys in order within.
    QMap<QString, QList<std::pair<QString, QVariant>>> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0) {
            sections[QString()].append({it.key(), it.value()});
        } else {
            sections[it.key().left(slash)].append({it.key().mid(slash + 1), it.value()});
        }
    }
    QByteArray out;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        if (section != sections.constBegin()) {
            out += '\n';
        }
        QByteArray name;
        appendKey(name, section.key());
        if (name.isEmpty()) {
            out += "[General]";
        } else if (name.compare("general", Qt::CaseInsensitive) == 0) {
            out += "[%General]";
        } else {
            out += '[' + name + ']';
        }
        out += '\n';
        for (const auto& [key, value] : section.value()) {
            appendKey(out, key);
            out += '=';
            appendValue(out, value);
            out += '\n';
        }
    }
    return out;
}

QSettings::SettingsMap settingsFileValues(QByteArrayView text)
{
    // The lines of each section, those of sections that appear more than once together; the
    // sections are read in order of name.
    QMap<QString, QList<std::pair<QByteArrayView, qsizetype>>> sections;
    QString prefix;
    qsizetype pos = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    // After a leading byte order mark, sections are looked for as in a text without it, but the
    // lines before the first section are read from the very start, the mark in the first of
    // them, as Qt reads them: decoding that line's key drops the mark and keeps what follows it
    // (the spaces after it, a second mark).
    if (text.startsWith("\xef\xbb\xbf")) {
        qsizetype firstSection = 3;
        while (nextLine(text, firstSection, line, equals) && !line.startsWith('[')) {
        }
        if (!line.isEmpty()) {
            firstSection = line.data() - text.data();
        }
        const QByteArrayView head = text.first(firstSection);
        while (nextLine(head, pos, line, equals)) {
            sections[prefix].append({line, equals});
        }
        pos = firstSection;
    }
    while (nextLine(text, pos, line, equals)) {
        if (line.startsWith('[')) {
            prefix = sectionPrefix(line);
        } else {
            sections[prefix].append({line, equals});
        }
    }
    QSettings::SettingsMap values;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        for (const auto& [keyLine, at] : section.value()) {
            if (at < 0) {
                continue; // a comment or a line without a value
            }
            QString key = section.key() + unescapedKey(keyLine.first(at).trimmed());
            if (!isReachableKey(key)) {
                continue;
            }
            const ValueText value = unescapedValue(keyLine.sliced(at + 1));
            values.insert(std::move(key), value.isList ? listValue(value.items) : typedValue(value.text));
        }
    }
    return values;
}

} // namespace tanvex::common::settings
