#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>

namespace tanvex::app::ui::account {

// The state of the devices screen. So far it holds what travels in navigation arguments: the
// device rows and the screen's mode.
struct DevicesState {
    // One signed-in device of the account.
    struct Device {
        QString id; // the device's id at the back end; "" when it gave none
        QString displayName; // the device's type
        QString model; // the device's name
        bool current = false; // this installation

        TANVEX_RECORD_FIELDS(id, displayName, model, current)
        bool operator==(const Device&) const = default;
        [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
        // "Device(id=..., displayName=..., model=..., current=...)".
        [[nodiscard]] QString toString() const { return common::text::recordText(u"Device", fieldNames(), fields()); }
    };

    // Profile: opened from the account screen. SignInLimit: opened by the device limit of a
    // sign-in, signing devices out with the sign-in token.
    enum class Mode { Profile, SignInLimit };
};

TANVEX_JSON_SERIAL_RECORD(DevicesState::Device, "com.tanvex.xpl.ui.account.devices.model.DevicesState.Device",
                          TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(displayName, "displayName"),
                          TANVEX_JSON_REQUIRED(model, "model"), TANVEX_JSON_REQUIRED(current, "current"))
TANVEX_JSON_NAMED_ENUM(DevicesState::Mode, "com.tanvex.xpl.ui.account.devices.model.DevicesState.Mode",
                       {Profile, "Profile"}, {SignInLimit, "SignInLimit"})

} // namespace tanvex::app::ui::account
