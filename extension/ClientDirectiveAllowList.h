#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

namespace tanvex::extension {

// Decides whether a downloaded OpenVPN configuration may be handed to openvpn: every
// directive must be a client directive on the allow-list. Directives that run commands or
// touch files (up, down, script-security, plugin, management, config, cd, log, status, ...)
// are refused; key material is accepted only inline (<ca>...</ca>), and auth-user-pass only
// without a file (the credentials are answered on the management socket).
class ClientDirectiveAllowList final {
public:
    // The configuration unchanged when every line is allowed; otherwise an InvalidArgument
    // error naming the first offending line and directive.
    [[nodiscard]] static common::Result<QByteArray> check(const QByteArray& config);

    enum class Verdict {
        Allowed,
        InlineOnly, // allowed only as an inline block or with the argument "[inline]"
        RunsOrTouches, // runs a command, loads code or reads/writes a file: never allowed
        Unknown, // not a client directive we accept
    };
    // The verdict for one directive name (without arguments).
    [[nodiscard]] static Verdict verdictFor(const QString& directive);
};

} // namespace tanvex::extension
