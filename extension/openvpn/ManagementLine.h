#pragma once

// The lines openvpn writes on its management interface, and what the helper makes of them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace tanvex::extension {

namespace management {
// >STATE:time,NAME,description,tunnel address,server address,...
struct State {
    QString name;
    QString description;
    QString tunnelAddress; // the tunnel's own address (given with CONNECTED and ASSIGN_IP)
    QString serverAddress; // the server's, as openvpn reached it (given with CONNECTED)
};
// >LOG:time,flags,text
struct Log {
    QString flags;
    QString text;
};
// >PASSWORD:Need 'Auth' username/password  (kind "Auth"; `usernameToo` true)
struct PasswordNeeded {
    QString kind;
    bool usernameToo = false;
};
// >PASSWORD:Verification Failed: 'Auth'
struct PasswordFailed {
    QString kind;
};
// >HOLD:Waiting for hold release:N  (openvpn waits for a release; it would have waited N seconds
// on its own before this start or restart: its back-off)
struct Hold {
    int waitSeconds = 0;
};
// >FATAL:text
struct Fatal {
    QString text;
};
// >UPDOWN:UP, >UPDOWN:DOWN (with --management-up-down): the tunnel device came up or goes down;
// the environment of the event follows.
struct UpDown {
    bool up = false;
};
// >UPDOWN:ENV,name=value, and >UPDOWN:ENV,END after the last one (`end`).
struct UpDownEnv {
    QString name;
    QString value;
    bool end = false;
};
// Any other line (command answers, >INFO:, tokens, ...): nothing to do.
struct Other {};
} // namespace management

using ManagementLine =
    std::variant<management::State, management::Log, management::PasswordNeeded, management::PasswordFailed,
                 management::Hold, management::Fatal, management::UpDown, management::UpDownEnv, management::Other>;

// One line, without its line end.
[[nodiscard]] ManagementLine parseManagementLine(const QByteArray& line);

// The status number (NEVPNStatus numbering) of an openvpn state name; none for a state that
// does not change the status.
[[nodiscard]] std::optional<std::int64_t> statusForState(const QString& stateName);

// `text` as one quoted word of a management command; none when it cannot be sent (a line
// break or NUL would end the command).
[[nodiscard]] std::optional<QByteArray> quoteForManagement(const QByteArray& text);

// What stands for a line of openvpn's that holds the user name or password.
inline constexpr const char* kLineWithCredentials =
    "[left out: a line of openvpn's that holds the user name or password]";

// A line of openvpn's as it may leave the helper: nothing of the credentials can be learnt from it.
// openvpn's echo of the commands that answer its password request is replaced whole, whatever it
// holds; any other line that holds the user name or password, as they are or in the form the
// helper sends them, is replaced whole by kLineWithCredentials (a mask inside the line would tell
// by where it falls what it hides); the others are left as they are.
[[nodiscard]] QString withoutCredentials(const QString& line, const QByteArray& username, const QByteArray& password);

} // namespace tanvex::extension
