#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/tracking/conversions/FBCore.h"
#include "common/core/utils/StartUpTask.h"

#include <memory>

namespace tanvex::common::tracking {

// Sets the native analytics client up before the UI goes on. `settings` is kept, not read.
class FBCoreInitializer final : public utils::ImmediateStartUpTask {
public:
    FBCoreInitializer(std::shared_ptr<FBCore> core, std::shared_ptr<settings::SettingsStore> settings)
        : m_core(std::move(core)), m_settings(std::move(settings))
    {
    }

    void execute() override { m_core->setup(); }

private:
    std::shared_ptr<FBCore> m_core;
    std::shared_ptr<settings::SettingsStore> m_settings;
};

} // namespace tanvex::common::tracking
