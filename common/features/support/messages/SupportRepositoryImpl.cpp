/*
 * Turns the rows of the message table into the stream of unread results, and a list of messages
 * into the table's new content. Each collection of the stream runs the DAO's query for itself and
 * remembers its own last id, so a new collector gets a first result whatever others have seen.
 */
#include "common/features/support/messages/SupportRepositoryImpl.h"

namespace tanvex::common::support {

namespace {

coroutines::Task<void> collectLastUnread(std::shared_ptr<SupportMessagesDao> dao,
                                         coroutines::Collector<SupportMessageResult> down)
{
    std::optional<qint64> lastId;
    co_await dao->lastUnreadMessage().collect(
        [&dao, &down, &lastId](std::optional<SupportMessageEntity> row) -> coroutines::Task<void> {
            std::optional<SupportMessageResult> result;
            if (row) {
                result.emplace(SupportMessageResult::Message{asModel(*row)});
            } else if (co_await dao->isMessagesNotEmpty()) {
                result.emplace(SupportMessageResult::AllRead{});
            } else {
                result.emplace(SupportMessageResult::Empty{});
            }
            // Compared by id, not by content: a new text for the same newest message, or Empty
            // after Empty (-1 and -1), sends nothing.
            if (lastId && *lastId == result->id()) {
                co_return;
            }
            lastId = result->id();
            co_await down(std::move(*result));
        });
}

} // namespace

coroutines::Flow<SupportMessageResult> SupportRepositoryImpl::lastUnreadSupportMessage()
{
    // The flow holds the DAO itself, so it does not depend on the repository staying alive.
    return coroutines::Flow<SupportMessageResult>([dao = m_dao](coroutines::Collector<SupportMessageResult> down) {
        return collectLastUnread(dao, std::move(down));
    });
}

coroutines::Task<void> SupportRepositoryImpl::saveMessages(QList<SupportMessage> supportMessages)
{
    QList<SupportMessageEntity> entities;
    entities.reserve(supportMessages.size());
    for (const SupportMessage& m : supportMessages) {
        entities.append(asEntity(m));
    }
    co_await m_dao->swapMessages(std::move(entities));
}

} // namespace tanvex::common::support
