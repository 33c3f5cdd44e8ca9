/*
 * Builds an empty module on the first call and returns that same one afterwards.
 */
#include "common/core/di/CNDI_apple.h"

namespace tanvex::common::di {

const std::shared_ptr<const Module>& cnPlatformModule()
{
    static const auto module = Module::create([](Module&) {});
    return module;
}

} // namespace tanvex::common::di
