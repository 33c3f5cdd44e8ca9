/*
 * Exercises the message table on a temporary database while two collectors record what the
 * observed queries deliver. Values reach the collectors through the event loop, so tests write
 * first and then settle until the latest recorded values match. The last test makes an insert fail
 * in the middle of a swap.
 */
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/features/support/dao/SupportMessagesDao_Impl.h"

#include <gmock/gmock.h>

namespace tanvex::common::support {
namespace {

using coroutines::Task;

SupportMessageEntity message(qint64 id, const char* chat, qint64 date, bool read = false)
{
    return SupportMessageEntity{id, QString::fromLatin1(chat), QStringLiteral("text %1").arg(id), date, read};
}

class SupportMessagesDaoTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        scope->launch([this]() -> Task<void> {
            co_await dao->getUnreadCount().collect([this](qint32 n) { counts.push_back(n); });
        });
        scope->launch([this]() -> Task<void> {
            co_await dao->lastUnreadMessage().collect([this](std::optional<SupportMessageEntity> m) {
                lastUnread.push_back(m ? std::optional<qint64>(m->id) : std::nullopt);
            });
        });
        // Waits for the first value of both streams, so back() is valid and each test starts from
        // the empty table.
        processUntil([this] { return counts.size() == 1 && lastUnread.size() == 1; });
    }

    // Waits until the streams have caught up with the stored messages.
    void settle(qint32 count, std::optional<qint64> last)
    {
        // Compares only the latest values, so intermediate ones do not matter here.
        processUntil([&] { return counts.back() == count && lastUnread.back() == last; });
    }

    std::shared_ptr<SupportMessagesDao> dao = database::supportMessages(*db);
    std::vector<qint32> counts;
    std::vector<std::optional<qint64>> lastUnread;
};

TEST_F(SupportMessagesDaoTest, UnreadCountAndNewestUnreadFollowTheStoredMessages)
{
    EXPECT_EQ(counts.back(), 0);
    EXPECT_EQ(lastUnread.back(), std::nullopt);

    // Unread are ids 1, 2 and 3 with dates 100, 300 and 200, so id 2 is the newest; id 4 has date
    // 400 but is already read.
    await(dao->saveNewMessages(
        {message(1, "c1", 100), message(2, "c1", 300), message(3, "c2", 200), message(4, "c2", 400, true)}));
    settle(3, 2); // the greatest date among the unread
    EXPECT_TRUE(await(dao->isMessagesNotEmpty()));
    EXPECT_EQ(await(dao->messageCount()), 4);

    // An empty list must mark nothing: if it marked all, the count of 1 expected below could not
    // be reached.
    await(dao->readChats({}));
    await(dao->readChats({QStringLiteral("c1")}));
    settle(1, 3);

    await(dao->readChats({QStringLiteral("c2"), QStringLiteral("unknown")}));
    settle(0, std::nullopt);
}

TEST_F(SupportMessagesDaoTest, SavingAnExistingIdReplacesTheMessage)
{
    await(dao->saveNewMessages({message(1, "c1", 100)}));
    // Same id with every other field but the text changed; the new row is read, so the unread
    // count falls from 1 to 0.
    await(dao->saveNewMessages({message(1, "c9", 50, true)}));
    EXPECT_EQ(await(dao->messageCount()), 1);
    settle(0, std::nullopt);
}

TEST_F(SupportMessagesDaoTest, SwapReplacesEveryMessageAndObserversSeeOnlyItsEnd)
{
    await(dao->saveNewMessages({message(1, "c1", 100), message(2, "c1", 200)}));
    settle(2, 2);
    // The streams already delivered a 0 for the empty table at the start, so the search for a 0
    // must begin after the values recorded so far.
    const std::size_t before = counts.size();
    await(dao->swapMessages({message(7, "c3", 50)}));
    settle(1, 7);
    // One commit: the empty table between the clear and the inserts is never seen.
    EXPECT_EQ(std::find(counts.begin() + qsizetype(before), counts.end(), 0), counts.end());

    await(dao->swapMessages({}));
    settle(0, std::nullopt);
    EXPECT_FALSE(await(dao->isMessagesNotEmpty()));
}

TEST_F(SupportMessagesDaoTest, FailedSwapKeepsTheFormerMessages)
{
    await(dao->saveNewMessages({message(1, "c1", 100), message(2, "c1", 200)}));
    raw()->execSQL(u"CREATE TRIGGER refuse BEFORE INSERT ON messages WHEN NEW.id = 99 "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Message 5 goes in before 99 is refused, so both the clear and that insert have to be rolled
    // back for the count to be 2 again.
    EXPECT_EQ(failureOf(dao->swapMessages({message(5, "c2", 10), message(99, "c2", 20)})).kind, ErrorKind::Database);
    EXPECT_EQ(await(dao->messageCount()), 2);
}

} // namespace
} // namespace tanvex::common::support
