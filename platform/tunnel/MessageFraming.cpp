#include "platform/tunnel/MessageFraming.h"

#include "platform/tunnel/TunnelMessages.h"

#include <QtEndian>

namespace tanvex::platform::tunnel::ipc {

using common::Error;
using common::ErrorKind;

QByteArray frameMessage(const QByteArray& body)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), out.data());
    out.append(body);
    return out;
}

void FrameReader::append(const QByteArray& bytes)
{
    if (!m_failed) {
        m_buffer.append(bytes);
    }
}

std::optional<common::Result<QByteArray>> FrameReader::next()
{
    if (m_failed) {
        return common::Result<QByteArray>(
            common::failure(ErrorKind::InvalidArgument, QStringLiteral("the message stream is broken")));
    }
    if (m_buffer.size() < 4) {
        return std::nullopt;
    }
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    if (length == 0 || length > kMaxMessageBytes) {
        m_failed = true;
        m_buffer.clear();
        return common::Result<QByteArray>(
            common::failure(ErrorKind::InvalidArgument,
                            QStringLiteral("message length %1 is outside 1..%2").arg(length).arg(kMaxMessageBytes)));
    }
    if (static_cast<quint32>(m_buffer.size()) - 4 < length) {
        return std::nullopt;
    }
    QByteArray body = m_buffer.mid(4, static_cast<qsizetype>(length));
    m_buffer.remove(0, 4 + static_cast<qsizetype>(length));
    return common::Result<QByteArray>(std::move(body));
}

} // namespace tanvex::platform::tunnel::ipc
