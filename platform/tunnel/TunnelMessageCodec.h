#pragma once

// The tunnel messages as JSON text (through the shared JSON layer).

#include "common/core/result/Error.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QByteArray>

namespace tanvex::platform::tunnel::ipc {

[[nodiscard]] QByteArray encodeMessage(const ClientEnvelope& envelope);
[[nodiscard]] QByteArray encodeMessage(const HelperEnvelope& envelope);

// A message body (without its length prefix) from the application / from the helper.
[[nodiscard]] common::Result<ClientEnvelope> decodeClientMessage(const QByteArray& body);
[[nodiscard]] common::Result<HelperEnvelope> decodeHelperMessage(const QByteArray& body);

} // namespace tanvex::platform::tunnel::ipc
