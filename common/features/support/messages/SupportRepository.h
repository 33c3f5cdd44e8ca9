#pragma once

#include "common/core/coroutines/Flow.h"
#include "common/features/support/messages/SupportMessage.h"

#include <QList>
#include <QStringList>

namespace tanvex::common::support {

// The stored support messages as the rest of the app reads them: how many are unread and which
// one is the newest unread one. The support initializer is the only writer.
class SupportRepository {
public:
    virtual ~SupportRepository() = default;

    // Observed: the newest unread message, else Empty or AllRead; a result is delivered again
    // only when its id changes.
    [[nodiscard]] virtual coroutines::Flow<SupportMessageResult> lastUnreadSupportMessage() = 0;
    // Observed: the number of unread messages.
    [[nodiscard]] virtual coroutines::Flow<qint32> unreadCount() = 0;
    virtual coroutines::Task<void> deleteMessages() = 0;
    // Marks every message of the chats `chats` as read.
    virtual coroutines::Task<void> readChats(QStringList chats) = 0;
    // The stored messages become exactly `supportMessages` (of two with one id, the later).
    virtual coroutines::Task<void> saveMessages(QList<SupportMessage> supportMessages) = 0;
};

} // namespace tanvex::common::support
