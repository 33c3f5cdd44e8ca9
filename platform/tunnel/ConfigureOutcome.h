#pragma once

#include <QString>

namespace tanvex::platform::tunnel {

// How storing the OpenVPN profile with the packet-tunnel helper ended.
struct ConfigureOutcome {
    enum class Status {
        // The helper stored the profile and the credentials.
        Stored,
        // No answer: no helper runs, the connection was refused or lost before the answer.
        Unreachable,
        // The helper refused the configuration or the credentials; nothing was stored.
        Refused,
        // The helper took the configuration but could not store it (its own storage failed).
        NotStored,
    };

    Status status = Status::Stored;
    // Why the profile was not stored, in the helper's words or the connection's; empty when stored.
    QString reason;

    [[nodiscard]] bool stored() const { return status == Status::Stored; }
    bool operator==(const ConfigureOutcome&) const = default;
};

} // namespace tanvex::platform::tunnel
