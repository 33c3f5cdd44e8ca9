#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/support/dao/SupportMessageEntity.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace tanvex::common::support {

// Access to the table messages: the fetched support messages are stored or swapped as a whole,
// the unread count and the newest unread message are watched, and chats are marked as read.
// Operations fail with ErrorException (ErrorKind::Database).
class SupportMessagesDao {
public:
    virtual ~SupportMessagesDao() = default;

    virtual coroutines::Task<void> clearMessages() = 0;
    // Observed: the number of unread messages, again after every committed write to the table.
    virtual coroutines::Flow<qint32> getUnreadCount() = 0;
    virtual coroutines::Task<bool> isMessagesNotEmpty() = 0;
    // Observed: the unread message with the greatest date, or none.
    virtual coroutines::Flow<std::optional<SupportMessageEntity>> lastUnreadMessage() = 0;
    virtual coroutines::Task<qint32> messageCount() = 0;
    // Marks every message of the chats `chats` as read.
    virtual coroutines::Task<void> readChats(QStringList chats) = 0;
    // Inserts each message, replacing a stored message of the same id.
    virtual coroutines::Task<void> saveNewMessages(QList<SupportMessageEntity> messages) = 0;
    // Replaces every stored message by `messages`: clearMessages, then saveNewMessages.
    virtual coroutines::Task<void> swapMessages(QList<SupportMessageEntity> messages);
};

} // namespace tanvex::common::support
