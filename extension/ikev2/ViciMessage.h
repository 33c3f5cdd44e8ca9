#pragma once

// strongSwan's VICI wire format: packets of a 4-byte big-endian length, a type byte, a name
// for named types, then a message made of sections, key/values and lists.

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tanvex::extension::vici {

enum class PacketType : quint8 {
    CmdRequest = 0,
    CmdResponse = 1,
    CmdUnknown = 2,
    EventRegister = 3,
    EventUnregister = 4,
    EventConfirm = 5,
    EventUnknown = 6,
    Event = 7,
};

struct Section;
using Value = std::variant<QByteArray, QList<QByteArray>, std::shared_ptr<Section>>;

// A section: ordered named entries (values, lists, sub-sections).
struct Section {
    std::vector<std::pair<QByteArray, Value>> entries;

    Section& set(QByteArray key, QByteArray value);
    Section& list(QByteArray key, QList<QByteArray> items);
    Section& section(QByteArray key, Section sub);
    [[nodiscard]] std::optional<QByteArray> value(const QByteArray& key) const;
    [[nodiscard]] const Section* sub(const QByteArray& key) const;
    // The list under `key`; none when there is none or the entry is no list.
    [[nodiscard]] const QList<QByteArray>* items(const QByteArray& key) const;
};

struct Packet {
    PacketType type = PacketType::CmdRequest;
    QByteArray name; // for CmdRequest, EventRegister, EventUnregister, Event
    Section message;
};

// The whole packet, length prefix included. Names and keys over 255 bytes or values over
// 65535 bytes are an error.
[[nodiscard]] common::Result<QByteArray> encodePacket(const Packet& packet);
// One packet body (after the length prefix).
[[nodiscard]] common::Result<Packet> decodePacket(const QByteArray& body);

} // namespace tanvex::extension::vici
