/*
 * Turns a Packet into framed bytes for charon's socket and a received body back into a Packet.
 * Both directions walk the section tree recursively, Writer appending to one buffer and Reader
 * moving one position through its input. Neither stops its caller on an error: each clears its ok
 * flag, which is never set again, and encodePacket and decodePacket test it before they hand out a
 * result. The Section methods build and search the tree in between.
 */
#include "extension/ikev2/ViciMessage.h"

#include <QtEndian>

namespace tanvex::extension::vici {

using common::ErrorKind;

namespace {
enum Element : quint8 { SectionStart = 1, SectionEnd = 2, KeyValue = 3, ListStart = 4, ListItem = 5, ListEnd = 6 };

// Asked by both encodePacket and decodePacket, so the two agree on whether a name follows the type
// byte. For a CmdResponse, the message starts right at the second byte.
bool hasName(PacketType t)
{
    return t == PacketType::CmdRequest || t == PacketType::EventRegister || t == PacketType::EventUnregister ||
           t == PacketType::Event;
}

struct Writer {
    QByteArray out;
    bool ok = true;
    void name(const QByteArray& n)
    {
        if (n.size() > 255) {
            ok = false;
            return;
        }
        out += char(n.size());
        out += n;
    }
    void value(const QByteArray& v)
    {
        // The length has to fit the two bytes written below, high byte first: 300 bytes of value
        // give the length bytes 1 and 44.
        if (v.size() > 65535) {
            ok = false;
            return;
        }
        char len[2];
        qToBigEndian<quint16>(quint16(v.size()), len);
        out.append(len, 2);
        out += v;
    }
    void section(const Section& s)
    {
        for (const auto& [key, v] : s.entries) {
            if (const auto* text = std::get_if<QByteArray>(&v)) {
                out += char(KeyValue);
                name(key);
                value(*text);
            } else if (const auto* items = std::get_if<QList<QByteArray>>(&v)) {
                out += char(ListStart);
                name(key);
                for (const auto& item : *items) {
                    out += char(ListItem);
                    value(item);
                }
                out += char(ListEnd);
            } else {
                // Only nested sections get start and end marks. The outermost one is written bare,
                // and its end is the end of the packet.
                out += char(SectionStart);
                name(key);
                section(*std::get<std::shared_ptr<Section>>(v));
                out += char(SectionEnd);
            }
        }
    }
};

struct Reader {
    // A reference, not a copy: the bytes must outlive the Reader.
    const QByteArray& in;
    qsizetype pos = 0;
    bool ok = true;
    quint8 byte()
    {
        if (pos >= in.size()) {
            ok = false;
            return 0;
        }
        return quint8(in[pos++]);
    }
    QByteArray bytes(qsizetype n)
    {
        // Checked before anything is taken, so a length that runs past the input leaves pos where
        // it was. A length of 0 is valid even at the very end and gives an empty array.
        if (n < 0 || pos + n > in.size()) {
            ok = false;
            return {};
        }
        QByteArray b = in.mid(pos, n);
        pos += n;
        return b;
    }
    QByteArray name() { return bytes(byte()); }
    QByteArray value()
    {
        const QByteArray len = bytes(2);
        if (!ok) {
            return {};
        }
        return bytes(qFromBigEndian<quint16>(len.constData()));
    }
    // Reads entries until the end of input (depth 0) or a SectionEnd.
    Section section(int depth)
    {
        Section s;
        while (ok && pos < in.size()) {
            const quint8 e = byte();
            switch (e) {
            case KeyValue: {
                // Read in a statement of its own, because C++ leaves the order of evaluating call
                // arguments open and the key must be consumed before the value.
                QByteArray key = name();
                s.set(std::move(key), value());
                break;
            }
            case ListStart: {
                QByteArray key = name();
                QList<QByteArray> items;
                while (ok) {
                    // Input that ends inside a list yields 0 here, which is neither mark, so the
                    // loop ends with ok cleared.
                    const quint8 t = byte();
                    if (t == ListEnd) {
                        break;
                    }
                    if (t != ListItem) {
                        ok = false;
                        break;
                    }
                    items << value();
                }
                s.list(std::move(key), std::move(items));
                break;
            }
            case SectionStart: {
                QByteArray key = name();
                // Bounds the recursion, whose depth the input decides: 33 nested levels are read,
                // a 34th fails.
                if (depth > 32) {
                    ok = false;
                    break;
                }
                s.section(std::move(key), section(depth + 1));
                break;
            }
            case SectionEnd:
                if (depth == 0) {
                    ok = false;
                }
                return s;
            default: ok = false;
            }
        }
        if (depth > 0) {
            ok = false; // a section that never ended
        }
        return s;
    }
};
} // namespace

// Appends without looking for the key: a repeated key is kept and encoded twice, while value()
// finds the first.
Section& Section::set(QByteArray key, QByteArray v)
{
    entries.emplace_back(std::move(key), std::move(v));
    return *this;
}

Section& Section::list(QByteArray key, QList<QByteArray> items)
{
    entries.emplace_back(std::move(key), std::move(items));
    return *this;
}

Section& Section::section(QByteArray key, Section sub)
{
    // Held by pointer, so copies of a Section share their sub-sections.
    entries.emplace_back(std::move(key), std::make_shared<Section>(std::move(sub)));
    return *this;
}

// Passes over entries of another kind under the same key. An empty value is still a value,
// distinct from nullopt.
std::optional<QByteArray> Section::value(const QByteArray& key) const
{
    for (const auto& [k, v] : entries) {
        if (k == key) {
            if (const auto* text = std::get_if<QByteArray>(&v)) {
                return *text;
            }
        }
    }
    return std::nullopt;
}

const Section* Section::sub(const QByteArray& key) const
{
    for (const auto& [k, v] : entries) {
        if (k == key) {
            if (const auto* s = std::get_if<std::shared_ptr<Section>>(&v)) {
                return s->get();
            }
        }
    }
    return nullptr;
}

// The pointer leads into entries, so adding an entry to this section may invalidate it.
const QList<QByteArray>* Section::items(const QByteArray& key) const
{
    for (const auto& [k, v] : entries) {
        if (k == key) {
            if (const auto* list = std::get_if<QList<QByteArray>>(&v)) {
                return list;
            }
        }
    }
    return nullptr;
}

common::Result<QByteArray> encodePacket(const Packet& packet)
{
    Writer w;
    w.out += char(packet.type);
    if (hasName(packet.type)) {
        w.name(packet.name);
    }
    w.section(packet.message);
    if (!w.ok) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("a VICI name or value is too long"));
    }
    // The prefix counts what follows it, not itself: a CmdRequest named "version" with an empty
    // message has 1 + 1 + 7 = 9 bytes after a prefix of 0, 0, 0, 9.
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(w.out.size()), framed.data());
    return framed + w.out;
}

common::Result<Packet> decodePacket(const QByteArray& body)
{
    Reader r{body};
    Packet p;
    const quint8 type = r.byte();
    // An empty body fails here too. The upper bound makes the cast below yield a declared type.
    if (!r.ok || type > quint8(PacketType::Event)) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("unknown VICI packet type"));
    }
    p.type = PacketType(type);
    if (hasName(p.type)) {
        p.name = r.name();
    }
    p.message = r.section(0);
    if (!r.ok) {
        return common::failure(ErrorKind::InvalidArgument, QStringLiteral("malformed VICI message"));
    }
    return p;
}

} // namespace tanvex::extension::vici
