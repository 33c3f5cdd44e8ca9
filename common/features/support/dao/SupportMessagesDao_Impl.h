#pragma once

#include "common/core/cache/database/MainDatabase.h"
#include "common/features/support/dao/SupportMessagesDao.h"

namespace tanvex::common::support {

// SupportMessagesDao over the table messages of MainDatabase; swapMessages runs its body in one
// write transaction, so observers see only its end state.
class SupportMessagesDao_Impl final : public SupportMessagesDao {
public:
    explicit SupportMessagesDao_Impl(database::MainDatabase& db) : m_db(db) {}

    coroutines::Task<void> clearMessages() override;
    coroutines::Flow<qint32> getUnreadCount() override;
    coroutines::Task<bool> isMessagesNotEmpty() override;
    coroutines::Flow<std::optional<SupportMessageEntity>> lastUnreadMessage() override;
    coroutines::Task<qint32> messageCount() override;
    coroutines::Task<void> readChats(QStringList chats) override;
    coroutines::Task<void> saveNewMessages(QList<SupportMessageEntity> messages) override;
    coroutines::Task<void> swapMessages(QList<SupportMessageEntity> messages) override;

private:
    database::MainDatabase& m_db;
};

} // namespace tanvex::common::support

namespace tanvex::common::database {
// The table-access object of the table messages of `db`, made once per database.
[[nodiscard]] std::shared_ptr<support::SupportMessagesDao> supportMessages(MainDatabase& db);
} // namespace tanvex::common::database
