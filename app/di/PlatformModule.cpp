#include "app/di/PlatformModule.h"

#include "app/data/WindowTitleHandler.h"
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "app/utils/NSViewProvider.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/StartUpTask.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/text/StringsManager.h"
#include "platform/loginitem/LoginItems.h"

#include <QQuickWindow>

#include <stdexcept>

namespace tanvex::app::di {

using common::di::Module;
using common::di::Registry;

const std::shared_ptr<const Module>& platformModule()
{
    static const auto module = Module::create([](Module& m) {
        using namespace common;
        m.factory<ui::settings::PlatformSettingsVMImpl>([](Registry& r) {
             auto context = r.get<component::ComponentContext>();
             auto store = r.get<settings::SettingsStore>();
             auto loginItems = r.get<platform::loginitem::LoginItems>();
             return presentation::makeViewModel<ui::settings::PlatformSettingsVMImpl>(context, store, loginItems);
         }).bind<ui::settings::PlatformSettingsVM>();
        m.single<utils::NSViewProvider>([] {
            auto provider = utils::rootViewProvider();
            if (!provider) {
                throw std::logic_error("The app's entry has not been made");
            }
            return provider;
        });
        m.single<data::WindowTitleHandler>([](Registry& r) {
             auto window = r.get<QQuickWindow>();
             auto localeManager = r.get<common::utils::LocaleManager>();
             auto identity = r.get<common::utils::AppIdentity>();
             auto strings = r.get<presentation::StringsManager>();
             return std::make_shared<data::WindowTitleHandler>(window, localeManager, identity, strings);
         }).bind<common::utils::StartUpTask>();
    });
    return module;
}

} // namespace tanvex::app::di
