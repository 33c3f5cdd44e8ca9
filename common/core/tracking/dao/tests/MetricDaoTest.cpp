#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/tracking/dao/MetricDao_Impl.h"
#include "tests/support/CaseText.h"

#include <gmock/gmock.h>

namespace tanvex::common::tracking {
namespace {

using ::testing::UnorderedElementsAre;

MetricEvent event(QString id, json::OrderedMap<QString> params = {})
{
    return MetricEvent{std::move(id), 830, QStringLiteral("ApiEvents"), std::move(params)};
}

QStringList ids(const QList<MetricEvent>& events)
{
    QStringList out;
    for (const MetricEvent& e : events) {
        out.append(e.id);
    }
    return out;
}

class MetricDaoTest : public database::testing::TempDatabase {
protected:
    std::shared_ptr<MetricDao> dao = database::metrics(*db);

    void saveAll(std::initializer_list<const char*> list)
    {
        for (const char* id : list) {
            await(dao->saveMetric(event(QString::fromLatin1(id))));
        }
    }
};

TEST_F(MetricDaoTest, SavingAnExistingIdUpdatesTheRowInPlace)
{
    await(dao->saveMetric(event(QStringLiteral("A"), {{QStringLiteral("k"), QStringLiteral("v")}})));
    MetricEvent second{QStringLiteral("A"),
                       7,
                       QStringLiteral("Other"),
                       {{QStringLiteral("z"), QStringLiteral("последний")},
                        {QStringLiteral("a"), QStringLiteral("1")}}};
    await(dao->saveMetric(second));

    const QList<MetricEvent> all = await(dao->getAllMetrics());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first(), second);
    EXPECT_EQ(all.first().params.at(0).key, QStringLiteral("z")); // order of the parameters kept
    EXPECT_EQ(await(dao->countMetrics()), 1);
}

TEST_F(MetricDaoTest, EventWithoutParametersIsStoredAsAnEmptyObject)
{
    await(dao->saveMetric(event(QStringLiteral("A"))));
    auto stmt = raw()->prepare(u"SELECT params FROM metrics");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.getText(0), QStringLiteral("{}"));
    EXPECT_TRUE(await(dao->getAllMetrics()).first().params.isEmpty());
}

struct LimitCase {
    qint32 limit;
    qsizetype rows;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << "limit " << c.limit << ", " << c.rows << " rows";
}

class MetricLimitTest : public MetricDaoTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MetricLimitTest, GetMetricsFollowsSqliteLimitRule)
{
    saveAll({"A", "B", "C"});
    EXPECT_EQ(await(dao->getMetrics(GetParam().limit)).size(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Limits, MetricLimitTest,
                         ::testing::Values(LimitCase{0, 0}, LimitCase{2, 2}, LimitCase{5, 3}, LimitCase{-1, 3}),
                         [](const auto& info) {
                             return info.param.limit < 0 ? std::string("Negative")
                                                         : "Limit" + std::to_string(info.param.limit);
                         });

TEST_F(MetricDaoTest, RemovesOnlyTheGivenIds)
{
    saveAll({"A", "B", "C"});
    await(dao->removeMetricsById({}));
    await(dao->removeMetricsById({QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_EQ(await(dao->countMetrics()), 3);
    await(dao->removeMetricsById({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("X")}));
    EXPECT_THAT(ids(await(dao->getAllMetrics())), UnorderedElementsAre(QStringLiteral("B")));
}

class BadParamsTest : public MetricDaoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadParamsTest, StoredTextThatIsNoObjectOfTextsFailsTheReadAndKeepsTheRows)
{
    saveAll({"A"});
    auto c = raw();
    auto stmt = c->prepare(u"UPDATE metrics SET params = ?");
    stmt.bindText(1, QString::fromUtf8(GetParam()));
    stmt.run();

    EXPECT_EQ(failureOf(dao->getAllMetrics()).kind, ErrorKind::Json);
    EXPECT_EQ(failureOf(dao->getMetrics(10)).kind, ErrorKind::Json);
    EXPECT_EQ(await(dao->countMetrics()), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadParamsTest, ::testing::Values("[1,2]", "{\"a\":[1]}", "{\"a\":", "{\"a\":null}"));

} // namespace
} // namespace tanvex::common::tracking
