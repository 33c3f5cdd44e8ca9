/*
 * Turns the helper's command line into a HelperOptions, or into an error whose message can be
 * shown to the user. parse() fills in the defaults that depend on kId, walks the arguments once
 * from left to right and stops at the first bad one. Rules that concern several options are
 * checked after the walk, so their order on the command line does not matter. User and group names
 * are resolved to ids here, and the policy holds only numbers.
 */
#include "extension/HelperOptions.h"

#include <type_traits>

#include <grp.h>
#include <pwd.h>

namespace tanvex::extension {

using common::ErrorKind;

namespace {
// Names the default folders in parse() and fills the same places in the usage text.
constexpr const char* kId = "com.corvane.pyrelle.OpenVPN";

// A number is taken as the id itself, without asking whether such a user exists: "1000" gives
// 1000. Other text, "-1" included, is looked up as a name, and no entry gives nullopt.
std::optional<uid_t> userId(const QString& text)
{
    bool numeric = false;
    const uint n = text.toUInt(&numeric);
    if (numeric) {
        return static_cast<uid_t>(n);
    }
    const passwd* pw = ::getpwnam(text.toLocal8Bit().constData());
    return pw ? std::optional<uid_t>(pw->pw_uid) : std::nullopt;
}

// Same rule as userId(): digits are the id, anything else is a group name to look up.
std::optional<gid_t> groupId(const QString& text)
{
    bool numeric = false;
    const uint n = text.toUInt(&numeric);
    if (numeric) {
        return static_cast<gid_t>(n);
    }
    const group* gr = ::getgrnam(text.toLocal8Bit().constData());
    return gr ? std::optional<gid_t>(gr->gr_gid) : std::nullopt;
}
} // namespace

// The one arg() call fills each %1. The defaults in the text are written out by hand, so a change
// to one in parse() or in the header has to be repeated here.
QString HelperOptions::usage()
{
    return QStringLiteral(
               "usage: %1 --allow-user USER|UID [--allow-user ...] [--allow-group GROUP|GID ...]\n"
               "          [--socket PATH] [--state-dir DIR] [--run-dir DIR] [--openvpn PROGRAM] [--vici PATH]\n"
               "          [--ca-bundle FILE] [--reconnect-limit SECONDS]\n"
               "       %1 --clean-up [--socket PATH] [--state-dir DIR] [--run-dir DIR] [--vici PATH]\n"
               "Runs the packet-tunnel helper (as root). Only the allowed users and members of the allowed groups\n"
               "may connect. Defaults: --socket /run/%1/tunnel.sock, --state-dir /var/lib/%1,\n"
               "--run-dir /run/%1/private, --openvpn /usr/sbin/openvpn, --vici /var/run/charon.vici,\n"
               "--ca-bundle /etc/ssl/certs/ca-certificates.crt (the authorities IKEv2 servers are checked against),\n"
               "--reconnect-limit 120 (how long a tunnel of either kind that was lost is connected again before it ends).\n"
               "--clean-up takes out what a helper that ended left of its tunnels (routes, charon's connection,\n"
               "name servers, run files) and exits; it is refused while a helper serves the socket.\n")
        .arg(QLatin1String(kId));
}

common::Result<HelperOptions> HelperOptions::parse(const QStringList& arguments)
{
    HelperOptions o;
    o.socketPath = QStringLiteral("/run/%1/tunnel.sock").arg(QLatin1String(kId));
    o.stateFolder = QStringLiteral("/var/lib/%1").arg(QLatin1String(kId));
    o.runFolder = QStringLiteral("/run/%1/private").arg(QLatin1String(kId));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Help travels as an error whose message is the usage text, so a caller that prints the
        // error and ends needs no case for it.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return common::failure(ErrorKind::InvalidArgument, usage());
        }
        // Handled before a value is asked for, since this option takes none and may be the last
        // argument.
        if (a == QLatin1String("--clean-up")) {
            o.cleanUp = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            return common::failure(ErrorKind::InvalidArgument, QStringLiteral("%1 needs a value\n%2").arg(a, usage()));
        }
        // Moves past the value, so the loop goes on with the next option. Repeated paths overwrite
        // each other and the last one counts, while allowed users and groups add up.
        const QString& v = arguments[++i];
        if (a == QLatin1String("--allow-user")) {
            const auto uid = userId(v);
            if (!uid) {
                return common::failure(ErrorKind::InvalidArgument, QStringLiteral("unknown user \"%1\"").arg(v));
            }
            o.policy.uids.insert(*uid);
            // The first allowed user becomes the socket's owner: --allow-user 1000 --allow-user
            // 1001 allows both and sets the owner to 1000. The first group is chosen the same way
            // below.
            if (!o.socketOwner) {
                o.socketOwner = *uid;
            }
        } else if (a == QLatin1String("--allow-group")) {
            const auto gid = groupId(v);
            if (!gid) {
                return common::failure(ErrorKind::InvalidArgument, QStringLiteral("unknown group \"%1\"").arg(v));
            }
            o.policy.gids.insert(*gid);
            if (!o.socketGroup) {
                o.socketGroup = *gid;
            }
        } else if (a == QLatin1String("--socket")) {
            o.socketPath = v;
        } else if (a == QLatin1String("--state-dir")) {
            o.stateFolder = v;
        } else if (a == QLatin1String("--run-dir")) {
            o.runFolder = v;
        } else if (a == QLatin1String("--openvpn")) {
            o.openvpnProgram = v;
        } else if (a == QLatin1String("--vici")) {
            o.viciSocket = v;
        } else if (a == QLatin1String("--ca-bundle")) {
            o.caBundle = v;
        } else if (a == QLatin1String("--clean-up-after")) {
            // A process id as the kernel gives them (pid_t), never one cut down to fit.
            static_assert(std::is_same_v<pid_t, int>);
            bool ok = false;
            const pid_t pid = v.toInt(&ok);
            // toInt() reports overflow as a failure, so "4294967298" is refused and does not turn
            // into process 2.
            if (!ok || pid <= 1) {
                return common::failure(ErrorKind::InvalidArgument,
                                       QStringLiteral("--clean-up-after takes a process id, 2 or more, not \"%1\"")
                                           .arg(v));
            }
            o.cleanUpAfter = pid;
        } else if (a == QLatin1String("--reconnect-limit")) {
            bool ok = false;
            const qint64 seconds = v.toLongLong(&ok);
            // The upper limit is one day. In milliseconds that is 86400000, which fits easily in
            // the 64-bit field; "120" gives 120000, the same as the default.
            if (!ok || seconds < 1 || seconds > 86400) {
                return common::failure(ErrorKind::InvalidArgument,
                                       QStringLiteral("--reconnect-limit takes seconds, 1 to 86400, not \"%1\"")
                                           .arg(v));
            }
            o.reconnectLimitMs = seconds * 1000;
        } else {
            return common::failure(ErrorKind::InvalidArgument, QStringLiteral("unknown option %1\n%2").arg(a, usage()));
        }
    }
    // Each of the two selects a different way to run: clean up at once, or wait for a given helper
    // to end first.
    if (o.cleanUp && o.cleanUpAfter) {
        return common::failure(ErrorKind::InvalidArgument,
                               QStringLiteral("--clean-up and --clean-up-after exclude each other\n%1").arg(usage()));
    }
    if (o.policy.empty() && !o.cleanUp && !o.cleanUpAfter) {
        return common::failure(ErrorKind::InvalidArgument,
                               QStringLiteral("no --allow-user or --allow-group given: nobody could use the helper\n%1")
                                   .arg(usage()));
    }
    return o;
}

} // namespace tanvex::extension
