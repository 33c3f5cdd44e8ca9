/*
 * Declares the two utility factories, each reachable under its own type and its interface. The
 * module is built on the first call and then shared, which matters because the registry recognises
 * an already loaded module by its address. Dependencies are looked up only when an object is
 * requested.
 */
#include "common/core/di/CNUtilsModule_apple.h"

#include "common/core/di/Registry.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/AppUtilsImpl.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& platformCNUtilsModule()
{
    static const auto module = Module::create([](Module& m) {
        m.factory<utils::AppUtilsImpl>([](Registry& r) {
             return std::make_shared<utils::AppUtilsImpl>(r.get<utils::DeviceUtils>());
         }).bind<utils::AppUtils>();
        m.factory<utils::AppInfoProviderImpl>([](Registry& r) {
             return std::make_shared<utils::AppInfoProviderImpl>(
                 r.get<utils::DeviceIdSetting>(), r.get<utils::DeviceUtils>(), r.get<utils::NativeAppleUtils>());
         }).bind<utils::AppInfoProvider>();
    });
    return module;
}

} // namespace tanvex::common::di
