/*
 * Implements the connection state over a variant of four kinds, together with its JSON form. The
 * queries read either the variant's index or the kind it holds, and the rest (result, loading
 * phase, order) is built from those. The JSON codec writes a kind as a qualified type name and
 * reads it back through the shared constants or Error(). Decoding reports bad input through
 * failDecode, which must not return, since the code after it relies on the checked value being
 * there.
 */
#include "common/features/vpn/model/VPNState.h"

namespace tanvex::common::vpn {

// These are objects with static storage set up in this file, so a static initialiser in another
// source file may run before they have their values.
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
    // The cause does not survive a trip through id(): Error(RadiusError) has the id "invalid",
    // which is parsed here as an Error with FailedConnection.
    return Error(VPNErrorType::FailedConnection);
}

QString VPNState::id() const
{
    // The index follows the order of the alternatives in Kind: 0 Idle, 1 Connecting, 2 Connected,
    // 3 Error. Reordering them would silently change id(), score() and toString().
    switch (m_kind.index()) {
    case 0: return QStringLiteral("disconnected");
    case 1: return QStringLiteral("connecting");
    case 2: return QStringLiteral("connected");
    default: return QStringLiteral("invalid");
    }
}

qint32 VPNState::score() const
{
    switch (m_kind.index()) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    default: return -1;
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
    // Idle and Error both show as no loading, so a screen has to ask isError() to tell them apart.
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
    case 0: return QStringLiteral("Idle");
    case 1: return QStringLiteral("Connecting");
    case 2: return QStringLiteral("Connected");
    // Only the Error kind gets here, so cause() has a value to dereference.
    default: return QStringLiteral("Error(cause=%1)").arg(entryName(*cause()));
    }
}

// Weak, as equivalent states need not be equal: Error(RadiusError) and Error(PermissionDenied)
// both score -1, yet operator== tells them apart.
std::weak_ordering VPNState::compareTo(const VPNState& other) const
{
    return score() <=> other.score();
}

} // namespace tanvex::common::vpn

namespace tanvex::common::json {

namespace {
// Joins the family's serial name and the kind with a dot, so "Idle" gives a name ending in
// "VPNState.Idle".
QString kindName(const char* kind)
{
    return QString::fromLatin1(vpn::kVPNStateSerialName) + u'.' + QString::fromLatin1(kind);
}
} // namespace

JsonValue JsonCodec<vpn::VPNErrorType>::encode(vpn::VPNErrorType type)
{
    return JsonValue::string(vpn::entryName(type));
}

// Matches the entry name exactly, case included; the metric text, such as "radius_error", is not
// accepted.
vpn::VPNErrorType JsonCodec<vpn::VPNErrorType>::decode(const JsonValue& value)
{
    const QString& text = detail::primitiveContent(value);
    for (vpn::VPNErrorType type : vpn::allVPNErrorTypes()) {
        if (vpn::entryName(type) == text) {
            return type;
        }
    }
    detail::failDecode(QStringLiteral("Unknown VPNErrorType \"%1\"").arg(text));
}

JsonValue JsonCodec<vpn::VPNState>::encode(const vpn::VPNState& state)
{
    JsonObject object;
    if (state.isIdle()) {
        object.insert(QStringLiteral("type"), JsonValue::string(kindName("Idle")));
    } else if (state.isConnected()) {
        // Tested before isActive(), which is true for Connected as well; the other way round, a
        // connected state would be written as Connecting.
        object.insert(QStringLiteral("type"), JsonValue::string(kindName("Connected")));
    } else if (state.isActive()) {
        object.insert(QStringLiteral("type"), JsonValue::string(kindName("Connecting")));
    } else {
        object.insert(QStringLiteral("type"), JsonValue::string(kindName("Error")));
        object.insert(QStringLiteral("id"), JsonValue::string(state.id()));
        object.insert(QStringLiteral("score"), JsonValue::fromInt(state.score()));
        // The default cause is left out, and decode() puts it back when the field is absent.
        if (*state.cause() != vpn::VPNErrorType::FailedConnection) {
            object.insert(QStringLiteral("cause"), JsonCodec<vpn::VPNErrorType>::encode(*state.cause()));
        }
    }
    return JsonValue::fromObject(std::move(object));
}

vpn::VPNState JsonCodec<vpn::VPNState>::decode(const JsonValue& value)
{
    const JsonObject& object = detail::requireObject(value, "VPNState");
    const JsonValue* type = object.find(u"type");
    if (!type) {
        detail::failDecode(QStringLiteral("Missing field \"type\" of VPNState"));
    }
    const QString& name = detail::primitiveContent(*type);
    if (name == kindName("Idle")) {
        return vpn::VPNState::Idle;
    }
    if (name == kindName("Connecting")) {
        return vpn::VPNState::Connecting;
    }
    if (name == kindName("Connected")) {
        return vpn::VPNState::Connected;
    }
    if (name != kindName("Error")) {
        detail::failDecode(QStringLiteral("Unknown VPNState kind \"%1\"").arg(name));
    }
    // Both fields must be present and pass their codecs, but their values are dropped: the kind
    // comes from "type" alone. If both are missing, the message names "id".
    const JsonValue* id = object.find(u"id");
    const JsonValue* score = object.find(u"score");
    if (!id || !score) {
        detail::failDecode(QStringLiteral("Missing field \"%1\" of VPNState.Error").arg(id ? u"score" : u"id"));
    }
    (void)JsonCodec<QString>::decode(*id);
    (void)JsonCodec<qint32>::decode(*score);
    const JsonValue* cause = object.find(u"cause");
    // Only an absent cause falls back to FailedConnection; one that is present but unknown fails
    // the whole decode.
    return vpn::VPNState::Error(cause ? JsonCodec<vpn::VPNErrorType>::decode(*cause)
                                      : vpn::VPNErrorType::FailedConnection);
}

} // namespace tanvex::common::json
