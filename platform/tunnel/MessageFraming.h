#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>

#include <optional>

namespace tanvex::platform::tunnel::ipc {

// The frame of one message: a 4-byte big-endian length, then the body.
[[nodiscard]] QByteArray frameMessage(const QByteArray& body);

// Cuts a byte stream into message bodies. A length of 0 or above kMaxMessageBytes is a protocol
// error; the reader then stays failed (the connection must be closed).
class FrameReader {
public:
    void append(const QByteArray& bytes);
    // The next complete body, none when more bytes are needed, or the protocol error.
    [[nodiscard]] std::optional<common::Result<QByteArray>> next();
    [[nodiscard]] bool failed() const { return m_failed; }
    // Whether bytes of a message that is not complete yet are held.
    [[nodiscard]] bool hasPartialFrame() const { return !m_failed && !m_buffer.isEmpty(); }

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace tanvex::platform::tunnel::ipc
