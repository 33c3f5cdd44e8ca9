#include "common/features/vpn/model/VPNState.h"

namespace tanvex::common::vpn {

const VPNState VPNState::Idle{IdleKind{}};
const VPNState VPNState::Connecting{ConnectingKind{}};
const VPNState VPNState::Connected{ConnectedKind{}};

VPNState VPNState::Error(VPNErrorType cause)
{
    return VPNState{ErrorKind{cause}};
}

VPNState VPNState::parseState(QStringView id)
{
    if (id == u"disconnected") {
        return Idle;
    }
    if (id == u"connected") {
        return Connected;
    }
    if (id == u"connecting") {
        return Connecting;
    }
    return Error(VPNErrorType::FailedConnection);
}

QString VPNState::id() const
{
    switch (m_kind.index()) {
    case 0:
        return QStringLiteral("disconnected");
    case 1:
        return QStringLiteral("connecting");
    case 2:
        return QStringLiteral("connected");
    default:
        return QStringLiteral("invalid");
    }
}

qint32 VPNState::score() const
{
    switch (m_kind.index()) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    default:
        return -1;
    }
}

bool VPNState::isActive() const
{
    return std::holds_alternative<ConnectingKind>(m_kind) || std::holds_alternative<ConnectedKind>(m_kind);
}

bool VPNState::isConnected() const
{
    return std::holds_alternative<ConnectedKind>(m_kind);
}

bool VPNState::isIdle() const
{
    return std::holds_alternative<IdleKind>(m_kind);
}

bool VPNState::isError() const
{
    return std::holds_alternative<ErrorKind>(m_kind);
}

bool VPNState::isResult() const
{
    return isConnected() || isError();
}

LoadingState VPNState::loading() const
{
    if (std::holds_alternative<ConnectingKind>(m_kind)) {
        return LoadingState::Loading;
    }
    if (std::holds_alternative<ConnectedKind>(m_kind)) {
        return LoadingState::Success;
    }
    return LoadingState::Idle;
}

std::optional<VPNErrorType> VPNState::cause() const
{
    if (const auto* e = std::get_if<ErrorKind>(&m_kind)) {
        return e->cause;
    }
    return std::nullopt;
}

VPNState VPNState::copy(VPNErrorType cause) const
{
    return isError() ? Error(cause) : *this;
}

QString VPNState::toString() const
{
    switch (m_kind.index()) {
    case 0:
        return QStringLiteral("Idle");
    case 1:
        return QStringLiteral("Connecting");
    case 2:
        return QStringLiteral("Connected");
    default:
        return QStringLiteral("Error(cause=%1)").arg(entryName(*cause()));
    }
}

std::weak_ordering VPNState::compareTo(const VPNState& other) const
{
    return score() <=> other.score();
}

} // namespace tanvex::common::vpn
