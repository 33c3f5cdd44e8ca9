#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"
#include "common/features/account/AccountModel.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace tanvex::app::ui::account {

// One signed-in device of the account (DevicesState::Device). In QML: `device.id`,
// `device.displayName`, `device.model`, `device.current`, and what the row shows: `device.title`
// and `device.value` (TextData values) and `device.deletable`.
class DevicesStateDevice {
    Q_GADGET
    QML_VALUE_TYPE(devicesStateDevice)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QString model MEMBER model CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant value READ valueVariant CONSTANT)
    Q_PROPERTY(bool deletable READ deletable CONSTANT)

public:
    QString id; // the device's id at the back end; "" when it gave none
    QString displayName; // the device's type
    QString model; // the device's name
    bool current = false; // this installation

    // The row's title: "<type> (current)" for this installation, else the type as it is.
    [[nodiscard]] common::text::TextData title() const;
    // Only another device with an id can be signed out from the list.
    [[nodiscard]] bool deletable() const { return !current && !id.isEmpty(); }

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(title()); }
    // The second line: the device's name as it is, also when empty.
    [[nodiscard]] QVariant valueVariant() const
    {
        return QVariant::fromValue(common::text::TextData(common::text::TextString{model}));
    }

    TANVEX_RECORD_FIELDS(id, displayName, model, current)
    bool operator==(const DevicesStateDevice&) const = default;
    [[nodiscard]] std::int32_t hashCode() const { return common::text::recordHash(fields()); }
    // "Device(id=..., displayName=..., model=..., current=...)".
    [[nodiscard]] QString toString() const { return common::text::recordText(u"Device", fieldNames(), fields()); }
};

// The state of the devices screen: its toolbar, the rows (this installation first), and the
// count line (profile mode) or the info line (sign-in-limit mode). In QML: `state.toolbar`,
// `state.devices` (devicesStateDevice values), `state.header` and `state.info` (TextData or
// null).
class DevicesState {
    Q_GADGET
    QML_VALUE_TYPE(devicesState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar MEMBER toolbar CONSTANT)
    Q_PROPERTY(QVariantList devices READ devicesVariant CONSTANT)
    Q_PROPERTY(QVariant header READ headerVariant CONSTANT)
    Q_PROPERTY(QVariant info READ infoVariant CONSTANT)

public:
    using Device = DevicesStateDevice;

    // Profile: opened from the account screen, devices are signed out at once. SignInLimit:
    // opened by the device limit of a sign-in, signing devices out with the sign-in token.
    enum class Mode { Profile, SignInLimit };
    Q_ENUM(Mode)

    common::presentation::ToolbarState toolbar;
    QList<Device> devices;
    std::optional<common::text::TextData> header;
    std::optional<common::text::TextData> info;

    // The first state of a screen in `mode`: titled "devices_toolbar" with a back button running
    // `onBack` and, in sign-in-limit mode, a support button running `onSupport`; the rows sorted
    // (see sortedDevices); the count line in profile mode, the info line in sign-in-limit mode.
    [[nodiscard]] static DevicesState initial(const QList<Device>& devices, Mode mode,
                                              const std::function<void()>& onBack,
                                              const std::function<void()>& onSupport);
    // This state with `devices` sorted in and, when it has a count line, the line recounted.
    [[nodiscard]] DevicesState newDevices(const QList<Device>& devices) const;

    [[nodiscard]] QVariantList devicesVariant() const;
    [[nodiscard]] QVariant headerVariant() const { return header ? QVariant::fromValue(*header) : QVariant(); }
    [[nodiscard]] QVariant infoVariant() const { return info ? QVariant::fromValue(*info) : QVariant(); }

    bool operator==(const DevicesState&) const = default;
};

// The rows in the order the screen shows them: current devices first, the others after them,
// each group keeping the given order.
[[nodiscard]] QList<DevicesState::Device> sortedDevices(QList<DevicesState::Device> devices);

// The count line: "devices_count" with the number of rows.
[[nodiscard]] common::text::TextData devicesCountText(qsizetype count);

// The row of an account device; none for a device that has been signed out. It is this
// installation when its id equals `currentDeviceId` exactly.
[[nodiscard]] std::optional<DevicesState::Device> toDevice(const common::account::AccountModel::DeviceModel& device,
                                                           const QString& currentDeviceId);
// The rows of the account's devices in the account's order, signed-out devices left out.
[[nodiscard]] QList<DevicesState::Device> toDevices(const QList<common::account::AccountModel::DeviceModel>& devices,
                                                    const QString& currentDeviceId);

TANVEX_JSON_SERIAL_RECORD(DevicesStateDevice, "com.tanvex.xpl.ui.account.devices.model.DevicesState.Device",
                          TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(displayName, "displayName"),
                          TANVEX_JSON_REQUIRED(model, "model"), TANVEX_JSON_REQUIRED(current, "current"))
TANVEX_JSON_NAMED_ENUM(DevicesState::Mode, "com.tanvex.xpl.ui.account.devices.model.DevicesState.Mode",
                       {Profile, "Profile"}, {SignInLimit, "SignInLimit"})

} // namespace tanvex::app::ui::account
