/*
 * Implements the repository by passing its calls to a shared message DAO. The unread count,
 * deleting and reading chats are plain forwards that return the DAO's own flow or task; saving and
 * the unread result also convert between models and stored rows.
 */
#pragma once

#include "common/features/support/dao/SupportMessagesDao.h"
#include "common/features/support/messages/SupportRepository.h"

#include <memory>

namespace tanvex::common::support {

// SupportRepository over the table messages; it keeps nothing of its own.
class SupportRepositoryImpl final : public SupportRepository {
public:
    explicit SupportRepositoryImpl(std::shared_ptr<SupportMessagesDao> dao) : m_dao(std::move(dao)) {}

    [[nodiscard]] coroutines::Flow<SupportMessageResult> lastUnreadSupportMessage() override;
    [[nodiscard]] coroutines::Flow<qint32> unreadCount() override { return m_dao->getUnreadCount(); }
    coroutines::Task<void> deleteMessages() override { return m_dao->clearMessages(); }
    coroutines::Task<void> readChats(QStringList chats) override { return m_dao->readChats(std::move(chats)); }
    coroutines::Task<void> saveMessages(QList<SupportMessage> supportMessages) override;

private:
    // Shared, because flows handed out by lastUnreadSupportMessage keep their own reference to it.
    std::shared_ptr<SupportMessagesDao> m_dao;
};

} // namespace tanvex::common::support
