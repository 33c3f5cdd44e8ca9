/*
 * Builds the root of the module graph on the first call and hands every later caller the same
 * shared instance, so a registry started from it reaches the library's definitions through the
 * includes alone.
 */
#include "common/di/OndravaCommonMultiplatform.h"

#include "common/di/CNAccountModule.h"
#include "common/di/CNAnalyticsModule.h"
#include "common/di/CNAuthModule.h"
#include "common/di/CNDI_apple.h"
#include "common/di/CNNetworkModule.h"
#include "common/di/CNRemoteConfigModule.h"
#include "common/di/CNSupportModule.h"
#include "common/di/CNUtilsModule.h"
#include "common/di/CNVpnAndServersModule.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& ondravaCommonMultiplatform()
{
    // A function-local static is initialised once, even when first calls run concurrently, and the
    // returned reference stays valid until static destruction.
    static const auto module = Module::create([](Module& m) {
        m.includes(cnAccountModule(), cnAnalyticsModule(), cnAuthModule(), cnNetworkModule(), cnRemoteConfigModule(),
                   cnSupportModule(), cnUtilsModule(), cnVpnAndServersModule(), cnPlatformModule());
    });
    return module;
}

} // namespace tanvex::common::di
