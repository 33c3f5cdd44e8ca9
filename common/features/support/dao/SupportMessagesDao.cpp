/*
 * The default swap clears first, then saves, with no transaction of its own around them.
 */
#include "common/features/support/dao/SupportMessagesDao.h"

namespace tanvex::common::support {

coroutines::Task<void> SupportMessagesDao::swapMessages(QList<SupportMessageEntity> messages)
{
    co_await clearMessages();
    co_await saveNewMessages(std::move(messages));
}

} // namespace tanvex::common::support
