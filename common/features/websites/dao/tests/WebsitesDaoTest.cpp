/*
 * Runs the table access against a temporary database while a collector records every list the
 * stream emits. The tests write through the same object and then wait for the newest recorded list
 * to show the expected ids, which checks both the stored rows and the notification. Direct reads
 * confirm the fields and the row count.
 */
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/features/websites/dao/WebsitesDao_Impl.h"

#include <gmock/gmock.h>

namespace tanvex::common::websites {
namespace {

using coroutines::Task;

WebsiteEntity site(const char* id, qint64 addedAt)
{
    const QString i = QString::fromLatin1(id);
    const QString url = QStringLiteral("https://%1.example").arg(i);
    return WebsiteEntity{i, url, url + QStringLiteral("/icon.png"), i.toUpper(), addedAt};
}

class WebsitesDaoTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        // The collection keeps running beside the test body, since the stream goes on after its
        // first list.
        scope->launch([this]() -> Task<void> {
            co_await dao->getWebsites().collect([this](QList<WebsiteEntity> list) { lists.push_back(list); });
        });
        // Waiting for the first list makes lists.back() valid in every test, even before anything
        // is written.
        processUntil([this] { return lists.size() == 1; });
    }
    // Waits until the stream shows the shortcuts `expected`, in this order.
    void settle(const QStringList& expected)
    {
        // Only the newest list is compared, so the number of lists emitted on the way does not
        // matter.
        processUntil([&] { return ids(lists.back()) == expected; });
    }
    static QStringList ids(const QList<WebsiteEntity>& list)
    {
        QStringList out;
        for (const WebsiteEntity& w : list) {
            out.append(w.id);
        }
        return out;
    }

    std::shared_ptr<WebsitesDao> dao = database::websites(*db);
    std::vector<QList<WebsiteEntity>> lists;
};

TEST_F(WebsitesDaoTest, UpsertAddsNewShortcutsAndEditsExistingOnesInPlace)
{
    EXPECT_TRUE(lists.back().isEmpty());
    await(dao->upsertWebsites({site("a", 1), site("b", 3), site("c", 2)}));
    settle({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});

    // The added time 10 is now the highest, ahead of 3 and 2, so the edit also moves "a" from last
    // place to first.
    WebsiteEntity edited{QStringLiteral("a"), QStringLiteral("https://new.example"),
                         QStringLiteral("https://new.example/i"), QStringLiteral("New"), 10};
    await(dao->upsertWebsites({edited}));
    settle({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(lists.back().first(), edited);
    EXPECT_EQ(await(dao->getWebsiteById(QStringLiteral("a"))), edited);
    EXPECT_EQ(await(dao->getWebsiteById(QStringLiteral("zz"))), std::nullopt);
    EXPECT_EQ(await(dao->count()), 3);
}

TEST_F(WebsitesDaoTest, DeleteRemovesOneShortcutAndIgnoresUnknownIds)
{
    await(dao->upsertWebsites({site("a", 1), site("b", 2)}));
    // A DELETE that matches no row is no error, so this await returns normally.
    await(dao->deleteById(QStringLiteral("nope")));
    await(dao->deleteById(QStringLiteral("a")));
    EXPECT_EQ(await(dao->count()), 1);
    settle({QStringLiteral("b")});
}

TEST_F(WebsitesDaoTest, FailureOfOneRowRollsBackTheRowsBeforeIt)
{
    await(dao->upsertWebsites({site("a", 1)}));
    // The trigger makes the insert of "bad" fail with an error that is no unique violation, so the
    // upsert passes it on instead of trying an update.
    raw()->execSQL(u"CREATE TRIGGER refuse BEFORE INSERT ON websites WHEN NEW.id = 'bad' "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // By then "b" has been inserted and the time of "a" changed to 5. The count of 1 and the old
    // time 1 show that both were undone.
    EXPECT_EQ(failureOf(dao->upsertWebsites({site("b", 2), site("a", 5), site("bad", 3)})).kind, ErrorKind::Database);
    EXPECT_EQ(await(dao->count()), 1);
    EXPECT_EQ(await(dao->getWebsiteById(QStringLiteral("a"))), site("a", 1));
}

} // namespace
} // namespace tanvex::common::websites
