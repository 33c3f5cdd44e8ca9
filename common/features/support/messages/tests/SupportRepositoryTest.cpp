/*
 * Runs the repository against a temporary database and checks the two streams it offers. SetUp
 * starts a collector for each stream, so counts and results hold the delivered values in order; a
 * test writes through the repository and then waits for the streams to show the outcome. settle
 * waits for expected last values, while drain gives unwanted ones time to arrive before a test
 * claims that nothing came.
 */
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/features/support/dao/SupportMessagesDao_Impl.h"
#include "common/features/support/messages/SupportRepositoryImpl.h"

#include <gmock/gmock.h>

namespace tanvex::common::support {
namespace {

using coroutines::Task;

// The text is derived from the id (2 gives "text 2"), and messageText relies on that form.
SupportMessage message(qint64 id, const char* chat, qint64 date, bool read = false)
{
    return SupportMessage{id, QString::fromLatin1(chat), QStringLiteral("text %1").arg(id), date, read};
}

// The store over a fresh database, with every value of both streams recorded as it comes.
class SupportRepositoryTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        scope->launch([this]() -> Task<void> {
            co_await repository.unreadCount().collect([this](qint32 n) { counts.push_back(n); });
        });
        scope->launch([this]() -> Task<void> {
            co_await repository.lastUnreadSupportMessage().collect(
                [this](SupportMessageResult r) { results.push_back(toString(r)); });
        });
        // Waits for the first value of both streams, so a test's writes come after the 0 and Empty
        // of the fresh database.
        processUntil([this] { return !counts.empty() && !results.empty(); });
    }

    // Waits until both streams show these values.
    void settle(qint32 count, const QString& last)
    {
        // Both are checked together because the two streams are collected separately and one may
        // show a write before the other.
        processUntil([&] { return counts.back() == count && results.back() == last; });
        EXPECT_EQ(counts.back(), count);
        EXPECT_EQ(results.back(), last);
    }
    // Lets every pending read and notification happen.
    void drain()
    {
        // Handling an event can start another read, so the pool and the event loop are emptied in
        // turns, several times over.
        for (int i = 0; i < 10; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    // Must stay above repository, which is initialized from it.
    std::shared_ptr<SupportMessagesDao> dao = database::supportMessages(*db);
    SupportRepositoryImpl repository{dao};
    std::vector<qint32> counts;
    QStringList results;
};

const QString kEmpty = QStringLiteral("Empty");
const QString kAllRead = QStringLiteral("AllRead");

QString messageText(qint64 id, const char* chat, qint64 date)
{
    // The first arg call fills both %1 markers, so id 2 gives "id=2" and "text 2"; read is fixed
    // at false because only unread messages are reported.
    return QStringLiteral("Message(message=SupportMessage(id=%1, chatId=%2, text=text %1, date=%3, read=false))")
        .arg(id)
        .arg(QString::fromLatin1(chat))
        .arg(date);
}

TEST_F(SupportRepositoryTest, AnEmptyStoreHasNoUnreadAndReportsEmpty)
{
    EXPECT_EQ(counts, std::vector<qint32>{0});
    EXPECT_EQ(results, QStringList{kEmpty});
}

TEST_F(SupportRepositoryTest, StoredMessagesAllReadReportAllRead)
{
    await(repository.saveMessages({message(1, "c1", 100, true), message(2, "c2", 200, true)}));
    settle(0, kAllRead);
    // The exact list shows that no other result came between the two.
    EXPECT_EQ(results, (QStringList{kEmpty, kAllRead}));
}

TEST_F(SupportRepositoryTest, TheNewestUnreadIsReportedAndReadingItsChatMovesOn)
{
    await(repository.saveMessages({message(1, "c1", 100), message(2, "c2", 200)}));
    settle(2, messageText(2, "c2", 200));

    // An empty list names no chat, so both messages stay unread.
    await(repository.readChats({}));
    drain();
    EXPECT_EQ(counts.back(), 2);

    // Reading c2 takes message 2 out of the unread ones, which leaves message 1 with its older
    // date 100 as the newest.
    await(repository.readChats({QStringLiteral("c2")}));
    settle(1, messageText(1, "c1", 100));
    await(repository.readChats({QStringLiteral("c1")}));
    settle(0, kAllRead);
}

TEST_F(SupportRepositoryTest, ReadingTheChatOfBothUnreadMessagesReportsAllRead)
{
    await(repository.saveMessages({message(1, "c1", 100), message(2, "c1", 200)}));
    settle(2, messageText(2, "c1", 200));
    await(repository.readChats({QStringLiteral("c1")}));
    settle(0, kAllRead);
    // Message 1 never appears: one readChats call marks both rows of c1, so the stream goes from
    // message 2 straight to AllRead.
    EXPECT_EQ(results, (QStringList{kEmpty, messageText(2, "c1", 200), kAllRead}));
}

TEST_F(SupportRepositoryTest, ARunOfEqualResultsIsReportedOnce)
{
    const QList<SupportMessage> list{message(1, "c1", 100), message(2, "c1", 200)};
    await(repository.saveMessages(list));
    settle(2, messageText(2, "c1", 200));
    const qsizetype before = results.size();

    await(repository.saveMessages(list));
    // The same newest message with another text, and a change to another row: no new result.
    SupportMessage edited = message(2, "c1", 200);
    edited.text = QStringLiteral("edited");
    await(repository.saveMessages({message(1, "c1", 100, true), edited}));
    drain();
    EXPECT_EQ(results.size(), before);
    // The count falls from 2 to 1 although no result was added: message 1 is now read, while
    // message 2 is still the newest unread.
    EXPECT_EQ(counts.back(), 1);

    // Empty is reported once however often the table is emptied.
    await(repository.deleteMessages());
    settle(0, kEmpty);
    await(repository.saveMessages({}));
    await(repository.deleteMessages());
    drain();
    EXPECT_EQ(results.size(), before + 1);
}

TEST_F(SupportRepositoryTest, SavingReplacesEveryStoredMessageAndTheLaterOfTwoWithOneIdWins)
{
    await(repository.saveMessages({message(1, "c1", 100), message(2, "c1", 200)}));
    settle(2, messageText(2, "c1", 200));
    // Both have id 7, and the later one is unread with date 60, so the count is 1; had the earlier
    // one won, it would be 0.
    await(repository.saveMessages({message(7, "c3", 50, true), message(7, "c3", 60)}));
    settle(1, messageText(7, "c3", 60));
    // Counts stored rows, read or not, which shows that messages 1 and 2 are gone and not merely
    // marked read.
    EXPECT_EQ(await(dao->messageCount()), 1);

    await(repository.saveMessages({}));
    settle(0, kEmpty);
}

TEST(SupportMessageTest, ConversionsCopyEveryFieldAndTextFormsNameThem)
{
    // The values differ from the defaults, so a field that a conversion left out would show.
    const SupportMessage m{42, QStringLiteral("chat"), QStringLiteral("Hello"), -5, true};
    EXPECT_EQ(asModel(asEntity(m)), m);
    EXPECT_EQ(toString(m), QStringLiteral("SupportMessage(id=42, chatId=chat, text=Hello, date=-5, read=true)"));
    EXPECT_EQ(toString(asEntity(m)),
              QStringLiteral("SupportMessageEntity(id=42, chatId=chat, text=Hello, date=-5, read=true)"));

    const SupportMessageResult result = SupportMessageResult::Message{m};
    EXPECT_EQ(result.id(), 42);
    EXPECT_EQ(SupportMessageResult(SupportMessageResult::Empty{}).id(), -1);
    EXPECT_EQ(SupportMessageResult(SupportMessageResult::AllRead{}).id(), -2);
    // Neither holds a message, yet they compare unequal because they are different alternatives of
    // the variant.
    EXPECT_NE(SupportMessageResult(SupportMessageResult::Empty{}),
              SupportMessageResult(SupportMessageResult::AllRead{}));
    EXPECT_EQ(toString(result), QStringLiteral("Message(message=") + toString(m) + u')');
}

} // namespace
} // namespace tanvex::common::support
