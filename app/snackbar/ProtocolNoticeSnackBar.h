#pragma once

#include "common/features/vpn/connection/ProtocolNotice.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QHash>

#include <functional>
#include <memory>

namespace tanvex::app {

// A server the tunnel helper cannot reach over its protocol, told in an error snackbar
// ("vpn_protocol_unavailable_ikev2" with the server's city, else its country). The same server is
// told once per RepeatMs (on the coroutine kit's clock): a cascade or the reconnects that meet it
// again add nothing. The snackbars are reached when there is something to tell (the protocol
// handlers that tell it are made at start, before the screens).
class ProtocolNoticeSnackBar final : public common::vpn::ProtocolNotice {
public:
    static constexpr qint64 RepeatMs = 60'000;
    using SnackBars = std::function<std::shared_ptr<common::presentation::SnackBarManager>()>;

    explicit ProtocolNoticeSnackBar(SnackBars snackBars);

    void ikev2Unavailable(const common::servers::ServerModel& server) override;

private:
    SnackBars m_snackBars;
    QHash<QString, qint64> m_toldAtMs; // by server id
};

} // namespace tanvex::app
