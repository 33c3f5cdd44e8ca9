#include "platform/tunnel/TunnelMessageCodec.h"

#include "common/core/utils/json/Json.h"

namespace tanvex::platform::tunnel::ipc {

QByteArray encodeMessage(const ClientEnvelope& envelope)
{
    return common::json::toJson(envelope);
}

QByteArray encodeMessage(const HelperEnvelope& envelope)
{
    return common::json::toJson(envelope);
}

common::Result<ClientEnvelope> decodeClientMessage(const QByteArray& body)
{
    return common::json::fromJson<ClientEnvelope>(QByteArrayView(body));
}

common::Result<HelperEnvelope> decodeHelperMessage(const QByteArray& body)
{
    return common::json::fromJson<HelperEnvelope>(QByteArrayView(body));
}

} // namespace tanvex::platform::tunnel::ipc
