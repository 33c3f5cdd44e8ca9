#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tanvex::extension::fuzzing {

// Turns fuzzer bytes into an OpenVPN configuration. The first byte picks the form: the bytes as
// they are, or a profile built from the bytes' choices out of client directives, the settings
// that weaken a tunnel (in every spelling openvpn reads: quoted, escaped, "--name", CRLF), inline
// blocks and <connection> blocks, mostly with what a TLS client profile needs.
[[nodiscard]] QByteArray profileFromBytes(const std::uint8_t* data, std::size_t size);

// What a composed profile must never hold, read from its text alone: why it is not a TLS client
// profile, or the first line that weakens the tunnel or runs something; none when it is sound.
[[nodiscard]] std::optional<QString> weakeningIn(const QByteArray& composed);

// Checks the configuration made of the bytes: when the allow-list accepts it, the composed
// profile holds none of the weakening forms and composing it again changes nothing. The fault
// found, or none.
[[nodiscard]] std::optional<QString> checkOneInput(const std::uint8_t* data, std::size_t size);

} // namespace tanvex::extension::fuzzing
