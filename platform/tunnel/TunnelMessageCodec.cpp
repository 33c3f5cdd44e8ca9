#include "platform/tunnel/TunnelMessageCodec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <type_traits>

namespace tanvex::platform::tunnel::ipc {

using common::Error;
using common::ErrorKind;
using common::Result;

namespace {

// ---- reading helpers: missing keys take the default, a key of the wrong type is an error ----

struct Reader {
    const QJsonObject& obj;
    QString context;
    std::optional<Error> error;

    void fail(const QString& key, const char* expected)
    {
        if (!error) {
            error = Error(ErrorKind::Json, QStringLiteral("%1: \"%2\" must be %3").arg(context, key, QLatin1String(expected)));
        }
    }
    QString text(const char* key, QString fallback = {})
    {
        const auto v = obj.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            return fallback;
        }
        if (!v.isString()) {
            fail(QLatin1String(key), "a string");
            return fallback;
        }
        return v.toString();
    }
    QByteArray utf8(const char* key) { return text(key).toUtf8(); }
    QByteArray base64(const char* key)
    {
        const auto decoded = QByteArray::fromBase64Encoding(text(key).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            fail(QLatin1String(key), "base64 text");
            return {};
        }
        return *decoded;
    }
    std::int64_t integer(const char* key, std::int64_t fallback = 0)
    {
        const auto v = obj.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            return fallback;
        }
        if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInteger())) {
            fail(QLatin1String(key), "an integer");
            return fallback;
        }
        return v.toInteger();
    }
    bool boolean(const char* key, bool fallback = false)
    {
        const auto v = obj.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            return fallback;
        }
        if (!v.isBool()) {
            fail(QLatin1String(key), "true or false");
            return fallback;
        }
        return v.toBool();
    }
    std::optional<QJsonObject> object(const char* key)
    {
        const auto v = obj.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            return std::nullopt;
        }
        if (!v.isObject()) {
            fail(QLatin1String(key), "an object");
            return std::nullopt;
        }
        return v.toObject();
    }
};

QJsonObject toJson(const TunnelErrorCause& c)
{
    return {{"domain", c.domain}, {"code", static_cast<qint64>(c.code)}, {"localizedDescription", c.localizedDescription}};
}

QJsonObject toJson(const TunnelError& e)
{
    QJsonObject o{{"domain", e.domain}, {"code", static_cast<qint64>(e.code)}, {"localizedDescription", e.localizedDescription}};
    if (e.underlying) {
        o.insert("underlying", toJson(*e.underlying));
    }
    return o;
}

QJsonObject toJson(const VpnProfileRecord& p)
{
    QJsonObject o{{"enabled", p.enabled},
                  {"onDemandEnabled", p.onDemandEnabled},
                  {"onDemandConnectRules", static_cast<qint64>(p.onDemandConnectRules)},
                  {"localizedDescription", p.localizedDescription},
                  {"hasProtocol", p.hasProtocol}};
    if (p.ikev2) {
        const auto& k = *p.ikev2;
        o.insert("ikev2", QJsonObject{{"serverAddress", k.serverAddress},
                                      {"remoteIdentifier", k.remoteIdentifier},
                                      {"username", k.username},
                                      {"passwordReference", QString::fromLatin1(k.passwordReference.toBase64())},
                                      {"authenticationMethod", static_cast<qint64>(k.authenticationMethod)},
                                      {"disconnectOnSleep", k.disconnectOnSleep},
                                      {"useExtendedAuthentication", k.useExtendedAuthentication},
                                      {"disableRedirect", k.disableRedirect}});
    }
    return o;
}

std::optional<TunnelError> readError(Reader& r, const char* key)
{
    auto obj = r.object(key);
    if (!obj) {
        return std::nullopt;
    }
    Reader inner{*obj, r.context + QLatin1Char('.') + QLatin1String(key)};
    TunnelError e;
    e.domain = inner.text("domain", e.domain);
    e.code = inner.integer("code");
    e.localizedDescription = inner.text("localizedDescription");
    if (auto cause = inner.object("underlying")) {
        Reader c{*cause, inner.context + QStringLiteral(".underlying")};
        e.underlying = TunnelErrorCause{c.text("domain"), c.integer("code"), c.text("localizedDescription")};
        if (c.error && !inner.error) {
            inner.error = c.error;
        }
    }
    if (inner.error && !r.error) {
        r.error = inner.error;
    }
    return e;
}

std::optional<VpnProfileRecord> readProfile(Reader& r, const char* key)
{
    auto obj = r.object(key);
    if (!obj) {
        return std::nullopt;
    }
    Reader p{*obj, r.context + QLatin1Char('.') + QLatin1String(key)};
    VpnProfileRecord out;
    out.enabled = p.boolean("enabled");
    out.onDemandEnabled = p.boolean("onDemandEnabled");
    out.onDemandConnectRules = p.integer("onDemandConnectRules");
    out.localizedDescription = p.text("localizedDescription");
    out.hasProtocol = p.boolean("hasProtocol");
    if (auto ik = p.object("ikev2")) {
        Reader k{*ik, p.context + QStringLiteral(".ikev2")};
        Ikev2ProtocolRecord rec;
        rec.serverAddress = k.text("serverAddress");
        rec.remoteIdentifier = k.text("remoteIdentifier");
        rec.username = k.text("username");
        rec.passwordReference = k.base64("passwordReference");
        rec.authenticationMethod = k.integer("authenticationMethod");
        rec.disconnectOnSleep = k.boolean("disconnectOnSleep");
        rec.useExtendedAuthentication = k.boolean("useExtendedAuthentication");
        rec.disableRedirect = k.boolean("disableRedirect");
        out.ikev2 = rec;
        if (k.error && !p.error) {
            p.error = k.error;
        }
    }
    if (p.error && !r.error) {
        r.error = p.error;
    }
    return out;
}

// ---- per-message fields ----

void write(QJsonObject& o, const RegisterRequest& m) { o.insert("version", m.version); }
void write(QJsonObject& o, const ConfigureRequest& m)
{
    o.insert("config", QString::fromUtf8(m.config));
    o.insert("username", QString::fromUtf8(m.username));
    o.insert("password", QString::fromUtf8(m.password));
    o.insert("deviceId", m.deviceId);
    o.insert("tokenInfo", m.tokenInfo);
}
void write(QJsonObject&, const ConnectRequest&) {}
void write(QJsonObject&, const DisconnectRequest&) {}
void write(QJsonObject&, const LastDisconnectErrorRequest&) {}
void write(QJsonObject&, const ProfileLoadRequest&) {}
void write(QJsonObject& o, const ProfileSaveRequest& m) { o.insert("profile", toJson(m.profile)); }
void write(QJsonObject&, const ProfileRemoveRequest&) {}
void write(QJsonObject& o, const ProfileStartRequest& m) { o.insert("secret", QString::fromUtf8(m.secret)); }
void write(QJsonObject&, const ProfileStopRequest&) {}

void write(QJsonObject& o, const RegisteredReply& m)
{
    o.insert("version", m.version);
    o.insert("status", static_cast<qint64>(m.status));
    o.insert("profileStatus", static_cast<qint64>(m.profileStatus));
}
void write(QJsonObject& o, const RefusedReply& m) { o.insert("reason", m.reason); }
void write(QJsonObject& o, const Reply& m)
{
    o.insert("ok", m.ok);
    if (m.error) {
        o.insert("error", toJson(*m.error));
    }
}
void write(QJsonObject& o, const LastDisconnectErrorReply& m)
{
    o.insert("hasProfile", m.hasProfile);
    if (m.error) {
        o.insert("error", toJson(*m.error));
    }
}
void write(QJsonObject& o, const ProfileReply& m)
{
    if (m.profile) {
        o.insert("profile", toJson(*m.profile));
    }
    if (m.error) {
        o.insert("error", toJson(*m.error));
    }
}
void write(QJsonObject& o, const StatusEvent& m) { o.insert("status", static_cast<qint64>(m.status)); }
void write(QJsonObject& o, const LogEvent& m) { o.insert("text", m.text); }
void write(QJsonObject& o, const FailureEvent& m) { o.insert("error", toJson(m.error)); }
void write(QJsonObject& o, const ProfileStatusEvent& m) { o.insert("status", static_cast<qint64>(m.status)); }

void read(Reader& r, RegisterRequest& m) { m.version = static_cast<int>(r.integer("version", 0)); }
void read(Reader& r, ConfigureRequest& m)
{
    m.config = r.utf8("config");
    m.username = r.utf8("username");
    m.password = r.utf8("password");
    m.deviceId = r.text("deviceId");
    m.tokenInfo = r.text("tokenInfo");
}
void read(Reader&, ConnectRequest&) {}
void read(Reader&, DisconnectRequest&) {}
void read(Reader&, LastDisconnectErrorRequest&) {}
void read(Reader&, ProfileLoadRequest&) {}
void read(Reader& r, ProfileSaveRequest& m)
{
    auto p = readProfile(r, "profile");
    if (!p) {
        r.fail(QStringLiteral("profile"), "present");
        return;
    }
    m.profile = *p;
}
void read(Reader&, ProfileRemoveRequest&) {}
void read(Reader& r, ProfileStartRequest& m) { m.secret = r.utf8("secret"); }
void read(Reader&, ProfileStopRequest&) {}

void read(Reader& r, RegisteredReply& m)
{
    m.version = static_cast<int>(r.integer("version", 0));
    m.status = r.integer("status");
    m.profileStatus = r.integer("profileStatus");
}
void read(Reader& r, RefusedReply& m) { m.reason = r.text("reason"); }
void read(Reader& r, Reply& m)
{
    m.ok = r.boolean("ok");
    m.error = readError(r, "error");
}
void read(Reader& r, LastDisconnectErrorReply& m)
{
    m.hasProfile = r.boolean("hasProfile");
    m.error = readError(r, "error");
}
void read(Reader& r, ProfileReply& m)
{
    m.profile = readProfile(r, "profile");
    m.error = readError(r, "error");
}
void read(Reader& r, StatusEvent& m) { m.status = r.integer("status"); }
void read(Reader& r, LogEvent& m) { m.text = r.text("text"); }
void read(Reader& r, FailureEvent& m)
{
    auto e = readError(r, "error");
    if (!e) {
        r.fail(QStringLiteral("error"), "present");
        return;
    }
    m.error = *e;
}
void read(Reader& r, ProfileStatusEvent& m) { m.status = r.integer("status"); }

template <class Variant>
QByteArray encodeVariant(const Variant& message, const char* idKey, std::int64_t id)
{
    QJsonObject o;
    std::visit(
        [&](const auto& m) {
            o.insert("type", QLatin1String(std::decay_t<decltype(m)>::kType));
            write(o, m);
        },
        message);
    o.insert(QLatin1String(idKey), static_cast<qint64>(id));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Builds the alternative of `Variant` whose kType equals `type`.
template <class Variant, std::size_t I = 0>
std::optional<Variant> readAlternative(const QString& type, Reader& r)
{
    if constexpr (I == std::variant_size_v<Variant>) {
        return std::nullopt;
    } else {
        using Alt = std::variant_alternative_t<I, Variant>;
        if (type == QLatin1String(Alt::kType)) {
            Alt m;
            read(r, m);
            return Variant(std::move(m));
        }
        return readAlternative<Variant, I + 1>(type, r);
    }
}

template <class Variant>
Result<std::pair<std::int64_t, Variant>> decodeVariant(const QByteArray& body, const char* idKey, const char* side)
{
    QJsonParseError parseError;
    const auto doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return common::failure(ErrorKind::Json, QStringLiteral("message from the %1 is not JSON: %2")
                                                    .arg(QLatin1String(side), parseError.errorString()));
    }
    if (!doc.isObject()) {
        return common::failure(ErrorKind::Json, QStringLiteral("message from the %1 is not a JSON object").arg(QLatin1String(side)));
    }
    const auto obj = doc.object();
    Reader head{obj, QStringLiteral("message")};
    const QString type = head.text("type");
    const std::int64_t id = head.integer(idKey);
    if (head.error) {
        return common::failure(*head.error);
    }
    Reader r{obj, type};
    auto message = readAlternative<Variant>(type, r);
    if (!message) {
        return common::failure(ErrorKind::Json, QStringLiteral("unknown message type \"%1\" from the %2").arg(type, QLatin1String(side)));
    }
    if (r.error) {
        return common::failure(*r.error);
    }
    return std::pair<std::int64_t, Variant>(id, std::move(*message));
}

} // namespace

QByteArray encodeMessage(const ClientEnvelope& envelope) { return encodeVariant(envelope.message, "id", envelope.id); }

QByteArray encodeMessage(const HelperEnvelope& envelope) { return encodeVariant(envelope.message, "re", envelope.re); }

Result<ClientEnvelope> decodeClientMessage(const QByteArray& body)
{
    auto decoded = decodeVariant<ClientMessage>(body, "id", "application");
    if (!decoded) {
        return common::failure(decoded.error());
    }
    return ClientEnvelope{decoded->first, std::move(decoded->second)};
}

Result<HelperEnvelope> decodeHelperMessage(const QByteArray& body)
{
    auto decoded = decodeVariant<HelperMessage>(body, "re", "helper");
    if (!decoded) {
        return common::failure(decoded.error());
    }
    return HelperEnvelope{decoded->first, std::move(decoded->second)};
}

} // namespace tanvex::platform::tunnel::ipc
