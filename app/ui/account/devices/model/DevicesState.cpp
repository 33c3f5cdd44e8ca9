/*
 * Turns the account's devices into the rows and texts of the devices screen. Account devices pass
 * through toDevices, which filters them and marks this installation; initial and newDevices then
 * sort the rows and count them. These functions return new values and leave their inputs
 * unchanged, so a state can be compared with the one it came from.
 */
#include "app/ui/account/devices/model/DevicesState.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::ui::account {

using common::icons::AppVectorIcons;
using common::presentation::AnyValue;
using common::presentation::Callback;
using common::presentation::ToolbarAction;
using common::presentation::ToolbarState;

namespace {

// A button of the toolbar: the icon in its default tint, running `action`. The back button is
// the one navigation's backToolbarAction makes (the navigation library depends on this one).
ToolbarAction toolbarButton(AppVectorIcons icon, const std::function<void()>& action)
{
    return ToolbarAction(AnyValue(common::images::ImageData(common::icons::imageData(icon))), Callback(action));
}

} // namespace

common::text::TextData DevicesStateDevice::title() const
{
    if (current) {
        return textDataWithArgs(AppString::devices_current_device, {displayName});
    }
    return common::text::TextString{displayName};
}

QList<DevicesState::Device> sortedDevices(QList<DevicesState::Device> devices)
{
    QList<DevicesState::Device> sorted;
    sorted.reserve(devices.size());
    // One pass for current rows and one for the rest keeps the given order within each group: a, b
    // (current), c, d (current) becomes b, d, a, c. Several current rows, or none, are fine.
    for (const bool current : {true, false}) {
        for (const auto& device : devices) {
            if (device.current == current) {
                sorted.append(device);
            }
        }
    }
    return sorted;
}

common::text::TextData devicesCountText(qsizetype count)
{
    return textDataWithArgs(AppString::devices_count, {QString::number(count)});
}

DevicesState DevicesState::initial(const QList<Device>& devices, Mode mode, const std::function<void()>& onBack,
                                   const std::function<void()>& onSupport)
{
    const common::text::TextData title = textData(AppString::devices_toolbar);
    DevicesState state;
    // The title is passed a second time as the text for the iOS back button. In profile mode there
    // is no trailing button and onSupport goes unused.
    state.toolbar = ToolbarState(title, toolbarButton(AppVectorIcons::Back, onBack),
                                 mode == Mode::SignInLimit
                                     ? std::optional<ToolbarAction>(toolbarButton(AppVectorIcons::Support, onSupport))
                                     : std::nullopt,
                                 title);
    state.devices = sortedDevices(devices);
    // Exactly one of header and info is set. The state does not store its mode, so newDevices
    // relies on this to tell whether a count line belongs there.
    if (mode == Mode::Profile) {
        state.header = devicesCountText(state.devices.size());
    } else {
        state.info = textData(AppString::devices_limit_manage_info);
    }
    return state;
}

DevicesState DevicesState::newDevices(const QList<Device>& rows) const
{
    // Starting from a copy carries over the toolbar with its callbacks and the info line; only the
    // rows and the count are replaced.
    DevicesState next = *this;
    next.devices = sortedDevices(rows);
    if (next.header) {
        next.header = devicesCountText(next.devices.size());
    }
    return next;
}

QVariantList DevicesState::devicesVariant() const
{
    QVariantList out;
    out.reserve(devices.size());
    for (const Device& device : devices) {
        out.append(QVariant::fromValue(device));
    }
    return out;
}

std::optional<DevicesState::Device> toDevice(const common::account::AccountModel::DeviceModel& device,
                                             const QString& currentDeviceId)
{
    // A device dropped here is missing from the count as well, since the count is taken from the
    // rows: three account devices with one signed out give 2.
    if (device.logoutStatus) {
        return std::nullopt;
    }
    // The fields are filled by position: the account's type becomes displayName and its name
    // becomes model. Swapping the two would still compile, as both are strings.
    return DevicesState::Device{device.deviceId, device.deviceType, device.deviceName,
                                device.deviceId == currentDeviceId};
}

QList<DevicesState::Device> toDevices(const QList<common::account::AccountModel::DeviceModel>& devices,
                                      const QString& currentDeviceId)
{
    QList<DevicesState::Device> rows;
    for (const auto& device : devices) {
        if (auto row = toDevice(device, currentDeviceId)) {
            rows.append(std::move(*row));
        }
    }
    return rows;
}

} // namespace tanvex::app::ui::account
