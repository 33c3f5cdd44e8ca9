#pragma once

#include "common/core/cache/settings/SettingsKey.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Sync.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

namespace tanvex::platform::loginitem {
class LoginItems;
}

namespace tanvex::app::ui::settings {

// "run_on_main_enabled": whether the program starts when the user logs in; false by default.
[[nodiscard]] const common::settings::SettingsKey<bool>& RunOnMain();

// The bundle identifier of the login item that starts the program.
inline constexpr const char* kLauncherBundleIdentifier = "com.corvane.pyrelle.LauncherApplication";

// The platform's rows of the settings screen: here the run-at-login switch.
struct PlatformSettingsState {
    Q_GADGET
    QML_VALUE_TYPE(platformSettingsState)
    Q_PROPERTY(bool runOnStartUpEnabled MEMBER runOnStartUpEnabled)

public:
    bool runOnStartUpEnabled = false;

    friend bool operator==(const PlatformSettingsState&, const PlatformSettingsState&) = default;
};

struct ToggleRunOnMain {
    bool operator==(const ToggleRunOnMain&) const = default;
};
using PlatformSettingsAction = std::variant<ToggleRunOnMain>;

// "ToggleRunOnMain".
[[nodiscard]] QString toString(const PlatformSettingsAction& action);

// The view model of the platform's settings rows.
class PlatformSettingsVM : public common::presentation::StateVM<PlatformSettingsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::settings::PlatformSettingsState state READ stateValue NOTIFY stateChanged)

public:
    using StateVM::StateVM;

    virtual void sendAction(PlatformSettingsAction action) = 0;
    // The row's tap and the switch's change: one toggle each.
    Q_INVOKABLE void toggleRunOnMain() { sendAction(ToggleRunOnMain{}); }
};

// The switch shows the stored flag, from the moment the view model is made (read before the
// constructor returns) and after every change of it, also one made elsewhere. A toggle stores
// the opposite of the stored value, asks the desktop to register or remove the login item, and
// writes "SMLoginItemSetEnabled: <true|false> Hello!" (the desktop's answer) to standard output;
// when the desktop refuses, the stored value is set back. Toggles run one after the other, in the
// order they were asked for. A store that fails ends that toggle before the desktop is asked.
class PlatformSettingsVMImpl final : public PlatformSettingsVM {
    Q_OBJECT

public:
    PlatformSettingsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                           std::shared_ptr<const common::settings::SettingsStore> settingsStore,
                           std::shared_ptr<platform::loginitem::LoginItems> loginItems);

    void sendAction(PlatformSettingsAction action) override;

private:
    static common::coroutines::Task<void> toggle(PlatformSettingsVMImpl* self);

    common::settings::ReadWriteSettingsPropertyPtr<bool> m_runOnMainProperty;
    std::shared_ptr<platform::loginitem::LoginItems> m_loginItems;
    common::coroutines::Mutex m_toggles;
};

// The preview: the switch off; toggles do nothing.
class PlatformSettingsVMTest final : public PlatformSettingsVM {
    Q_OBJECT

public:
    // On the shared preview context; instance() is the one the previews use.
    PlatformSettingsVMTest();
    [[nodiscard]] static const std::shared_ptr<PlatformSettingsVMTest>& instance();
    void sendAction(PlatformSettingsAction) override {}
    // "PlatformSettingsVMTest".
    [[nodiscard]] static QString toString() { return QStringLiteral("PlatformSettingsVMTest"); }
};

} // namespace tanvex::app::ui::settings
