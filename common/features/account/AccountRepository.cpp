#include "common/features/account/AccountRepository.h"

namespace tanvex::common::account {

coroutines::Task<AccessTier> effectiveAccessTier(AccountRepository& repository)
{
    const auto property = repository.accessTier();
    co_return co_await property->get();
}

} // namespace tanvex::common::account
