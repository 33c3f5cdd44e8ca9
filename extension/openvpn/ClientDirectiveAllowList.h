#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

namespace tanvex::extension {

// Decides whether a downloaded OpenVPN configuration may be handed to openvpn, and writes the
// profile openvpn is given. Every directive must be a client directive on the allow-list.
// Directives that run commands or touch files (up, down, script-security, plugin, management,
// config, cd, log, status, ...) are refused, and so are those that make openvpn accept what it
// does not know (ignore-unknown-option, setenv, setenv-safe); key material is accepted only
// inline (<ca>...</ca>) and only in the form its block holds (PEM, or the static-key format);
// "ca [inline]" only beside its <ca> block, and it is left out of the profile (without the block
// openvpn would read a file named "[inline]"); auth-user-pass only without a file (the
// credentials are answered on the management socket).
//
// Only TLS client profiles are composed: "client" or "tls-client", with the authority that checks
// the server's certificate inline (<ca>, or a <pkcs12> bundle); static-key mode ("secret",
// <secret>), which has no TLS and no server certificate, is refused. openvpn runs as root, so the
// profile is a client that reaches out to its server and listens for no peer: it names a remote
// (with <connection> blocks, one in each), a server's protocol (tcp-server, also as a remote's) is
// refused, float is left out, and a "tls-client" profile without "pull" (which would bind port
// 1194 and take packets there) is given "nobind" first; "client" holds "pull" and binds no port.
//
// Settings that weaken the tunnel: what the tunnel works as well without is lowered or left out
// of the profile, so that the profiles services hand out keep working (verb above 4, which logs
// key material, becomes 4; push-peer-info, which sends the gateway's hardware address, is left
// out; allow-compression yes becomes asym: compressed packets are still read, none is sent;
// compress and comp-lzo become the stub of their framing; tls-version-min below 1.2 becomes 1.2;
// user, group, nice, lport and bind are left out, and port becomes rport, so that no local port
// of the profile's choosing is bound; reneg-sec that openvpn reads as 0 or as more than a day and
// reneg-bytes that it reads as 0 are left out; a tls-cipher list with a group keyword such as
// DEFAULT loses the suites without forward secrecy or authentication). What a server would need
// to be reached at all is refused with the reason: a data-cipher list (cipher, data-ciphers,
// data-ciphers-fallback, ncp-ciphers) with none (also "?none") or with anything but AEAD ciphers
// and AES-CBC, auth with none or a digest weaker than SHA-1 (openvpn's default), tls-cipher with
// @SECLEVEL=0, with anonymous, null, export, low-grade or MD5 suites or with suites or key
// exchanges without forward secrecy, tls-version-max below 1.2, tls-cert-profile insecure (legacy,
// openvpn's default, preferred and suiteb pass), and tls-groups or ecdh-curve with a group below
// 112-bit strength (X25519, X448, P-256 and larger curves and ffdhe2048 and larger pass).
//
// openvpn reads its configuration in pieces of at most 255 bytes, so a longer line is read as
// several: every line, with its line break, must fit in one piece. A carriage return that does
// not end a line, a NUL byte and text that is not UTF-8 are refused too.
class ClientDirectiveAllowList final {
public:
    // The longest line openvpn reads in one piece, line break included.
    static constexpr int kMaxLineBytes = 255;

    // The profile for openvpn, composed from what was checked: each directive on its own line
    // (its words quoted where needed), each inline block from its checked content; comments
    // and blank lines are left out. Composing the result again gives it unchanged. Otherwise an
    // InvalidArgument error naming the first offending line; its text quotes only directive and
    // block names, never other content of the configuration.
    [[nodiscard]] static common::Result<QByteArray> check(const QByteArray& config);

    enum class Verdict {
        Allowed,
        InlineOnly, // allowed only as an inline block, or with the argument "[inline]" beside it
        RunsOrTouches, // runs a command, loads code or reads/writes a file: never allowed
        Loosens, // makes openvpn accept directives or settings it does not check: never allowed
        Weakens, // switches off what protects the tunnel (static-key mode): never allowed
        Unknown, // not a client directive we accept
    };
    // The verdict for one directive name (without arguments).
    [[nodiscard]] static Verdict verdictFor(const QString& directive);
};

} // namespace tanvex::extension
