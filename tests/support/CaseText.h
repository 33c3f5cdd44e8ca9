#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace tanvex::test {

// Writes a case's text quoted on one line, so that test lists stay readable: line breaks, quotes and
// control bytes are escaped, other characters (UTF-8 too) are kept, and long texts are cut short.
inline void printText(std::string_view text, std::ostream* os)
{
    std::size_t shown = std::min<std::size_t>(text.size(), 100);
    while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
        --shown; // never cut a UTF-8 character in two
    *os << '"';
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                *os << hex;
            } else {
                *os << static_cast<char>(c);
            }
        }
    }
    *os << (shown < text.size() ? "\"..." : "\"");
}

inline void printText(const QString& text, std::ostream* os)
{
    printText(text.toStdString(), os);
}

inline void printText(const char* text, std::ostream* os)
{
    printText(text == nullptr ? std::string_view("(null)") : std::string_view(text), os);
}

// Writes bytes as text when they are UTF-8, else as hex pairs (cut short when long).
inline void printBytes(const QByteArray& bytes, std::ostream* os)
{
    if (QString::fromUtf8(bytes).toUtf8() == bytes) {
        printText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), os);
        return;
    }
    constexpr qsizetype kLimit = 48;
    *os << bytes.left(kLimit).toHex(' ').toStdString() << (bytes.size() > kLimit ? " ..." : "");
}

} // namespace tanvex::test
