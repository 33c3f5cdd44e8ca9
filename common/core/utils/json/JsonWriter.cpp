#include "common/core/utils/json/JsonWriter.h"

#include <QStringEncoder>

#include <bit>
#include <cstdint>
#include <cstring>

namespace tanvex::common::json {

namespace {

// Appends to a byte array through a raw cursor: room is made in doubling steps and the array is
// cut to the written length at the end.
class Writer {
public:
    QByteArray finish() &&
    {
        m_out.truncate(m_length);
        return std::move(m_out);
    }

    void writeValue(const JsonValue& value)
    {
        switch (value.kind()) {
        case JsonValue::Kind::Null: append("null", 4); return;
        case JsonValue::Kind::Primitive:
            if (value.isString()) {
                writeQuoted(value.content());
            } else {
                const QByteArray literal = value.content().toUtf8();
                append(literal.constData(), literal.size());
            }
            return;
        case JsonValue::Kind::Array: {
            append('[');
            bool first = true;
            for (const JsonValue& element : value.array()) {
                if (!first) {
                    append(',');
                }
                first = false;
                writeValue(element);
            }
            append(']');
            return;
        }
        case JsonValue::Kind::Object: {
            append('{');
            bool first = true;
            for (const auto& [key, member] : value.object()) {
                if (!first) {
                    append(',');
                }
                first = false;
                writeQuoted(key);
                append(':');
                writeValue(member);
            }
            append('}');
            return;
        }
        }
    }

private:
    char* reserve(qsizetype n)
    {
        if (m_length + n > m_out.size()) {
            m_out.resize(std::max(m_out.size() * 2, m_length + n + 256));
        }
        return m_out.data() + m_length;
    }

    void append(char c)
    {
        *reserve(1) = c;
        ++m_length;
    }

    void append(const char* s, qsizetype n)
    {
        std::memcpy(reserve(n), s, std::size_t(n));
        m_length += n;
    }

    // First byte in [p, end) that a JSON string must escape ('"', '\\', below 0x20), or end.
    // Eight bytes at a time; the lowest flagged byte of each test is always a real hit.
    static const char* findSpecial(const char* p, const char* end)
    {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101ULL;
            constexpr std::uint64_t highs = 0x8080808080808080ULL;
            while (end - p >= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                const std::uint64_t quotes = w ^ (ones * '"');
                const std::uint64_t slashes = w ^ (ones * '\\');
                const std::uint64_t hits = ((w - ones * 0x20) & ~w & highs) | ((quotes - ones) & ~quotes & highs) |
                                           ((slashes - ones) & ~slashes & highs);
                if (hits) {
                    return p + (std::countr_zero(hits) >> 3);
                }
                p += 8;
            }
        }
        while (p != end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') {
            ++p;
        }
        return p;
    }

    // The text as a JSON string: UTF-8 (an unpaired surrogate becomes U+FFFD), with '"', '\\' and
    // control characters escaped.
    void writeQuoted(QStringView text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const qsizetype room = encoder.requiredSpace(text.size());
        if (m_utf8.size() < room) {
            m_utf8.resize(std::max(room, qsizetype(256)));
        }
        const char* s = m_utf8.data();
        const char* const end = encoder.appendToBuffer(m_utf8.data(), text);
        append('"');
        for (;;) {
            const char* special = findSpecial(s, end);
            append(s, special - s);
            if (special == end) {
                break;
            }
            const auto c = static_cast<unsigned char>(*special);
            s = special + 1;
            switch (c) {
            case '"': append("\\\"", 2); break;
            case '\\': append("\\\\", 2); break;
            case '\b': append("\\b", 2); break;
            case '\f': append("\\f", 2); break;
            case '\n': append("\\n", 2); break;
            case '\r': append("\\r", 2); break;
            case '\t': append("\\t", 2); break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                append(escape, 6);
            }
            }
        }
        append('"');
    }

    QByteArray m_out;
    QByteArray m_utf8; // the string being written, as UTF-8
    qsizetype m_length = 0;
};

} // namespace

QByteArray write(const JsonValue& value)
{
    Writer writer;
    writer.writeValue(value);
    return std::move(writer).finish();
}

QString writeString(const JsonValue& value)
{
    return QString::fromUtf8(write(value));
}

} // namespace tanvex::common::json
