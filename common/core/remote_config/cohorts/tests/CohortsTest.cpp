#include "common/core/remote_config/cohorts/Cohorts.h"
#include "common/core/remote_config/cohorts/tests/FanOutDocument.h"

#include <gtest/gtest.h>

using namespace tanvex::common::remote_config;
using tanvex::common::json::parse;

namespace {

JsonObject obj(const char* text)
{
    auto v = parse(QByteArray(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v->object();
}

const CohortKeys kMac{QStringLiteral("macos"), overrideKeysFor(QStringLiteral("MacOS"), {}, QStringLiteral("2.1"), {})};

QString str(const JsonObject& o, const char* key)
{
    const JsonValue* v = o.find(QString::fromLatin1(key));
    return v ? v->content() : QStringLiteral("<absent>");
}

TEST(CohortsTest, OverrideKeysInOrderWithBlankSuffix)
{
    EXPECT_EQ(kMac.overrideKeys, (QStringList{"macos", "2.1", "empty", "2.1", "macos_2.1", "macos_2.1", "release"}));
    EXPECT_EQ(overrideKeysFor(QStringLiteral("MacOS"), {QStringLiteral("mac14")}, QStringLiteral("2.1"),
                              QStringLiteral("beta")),
              (QStringList{"macos", "mac14", "2.1", "beta", "2.1.beta", "macos_2.1", "macos_2.1.beta", "release"}));
}

TEST(CohortsTest, WorkedExampleGivesTwoLeavesWithMultipliedWeights)
{
    auto doc = obj(
        R"({"banners":[],"macos":{"split":[{"id":"A","weight":30,"macos":{}},{"id":"B","weight":70,"macos":{}}]}})");
    auto cohorts = buildCohorts(doc, kMac);
    ASSERT_TRUE(cohorts) << cohorts.error().message.toStdString();
    ASSERT_EQ(cohorts->size(), 2);
    EXPECT_EQ((*cohorts)[0].id, "A");
    EXPECT_EQ((*cohorts)[0].weight, 30000000.0f);
    EXPECT_EQ((*cohorts)[1].id, "B");
    EXPECT_EQ((*cohorts)[1].weight, 70000000.0f);

    auto pick = [&](qint64 r) {
        return chooseCohort(*cohorts, std::nullopt, [r](qint64 bound) {
            EXPECT_EQ(bound, 100000000);
            return r;
        });
    };
    EXPECT_EQ(pick(29999999)->id, "A");
    EXPECT_EQ(pick(30000000)->id, "B");
    EXPECT_EQ(pick(30000000)->weight, 70000000.0f); // unrounded weight kept
}

TEST(CohortsTest, DocumentWithoutSectionOrSplitIsOneCohort)
{
    auto cohorts = buildCohorts(obj(R"({"id":"only","weight":33.3,"x":1})"), kMac);
    ASSERT_TRUE(cohorts);
    ASSERT_EQ(cohorts->size(), 1);
    EXPECT_EQ((*cohorts)[0].weight, 33.3f);
    EXPECT_EQ(str((*cohorts)[0].item, "x"), "1");
}

TEST(CohortsTest, RootSplitIsUsedWithoutAppSectionAndDroppedWithOne)
{
    auto plain = buildCohorts(obj(R"({"split":[{"id":"a"},{"id":"b"}]})"), kMac);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), 2);
    auto withSection = buildCohorts(obj(R"({"id":"root","split":[{"id":"a"},{"id":"b"}],"macos":{"x":1}})"), kMac);
    ASSERT_TRUE(withSection);
    ASSERT_EQ(withSection->size(), 1);
    EXPECT_EQ((*withSection)[0].id, "root");
    EXPECT_EQ((*withSection)[0].weight, 10000.0f);
}

TEST(CohortsTest, MergeRules)
{
    auto base = obj(R"({"a":1,"b":2,"split":[1],"metric_params":{"p":"base","q":"base"},"weight":5})");
    auto merged =
        mergeLayer(JsonValue::fromObject(obj(R"({"a":null,"b":3,"metric_params":{"q":"layer"},"weight":0.5})")), base);
    ASSERT_TRUE(merged);
    EXPECT_EQ(str(*merged, "a"), "1"); // null does not erase
    EXPECT_EQ(str(*merged, "b"), "3");
    EXPECT_TRUE(merged->find(QStringLiteral("split"))->isNull()); // never inherited
    EXPECT_EQ(merged->find(QStringLiteral("metric_params"))->object(), obj(R"({"p":"base","q":"layer"})"));
    EXPECT_EQ(str(*merged, "weight"), "500"); // a fractional weight counts as 100

    EXPECT_FALSE(mergeLayer(JsonValue::fromInt(1), base));
    EXPECT_FALSE(mergeLayer(JsonValue::fromObject(obj(R"({"metric_params":null})")), base));
    EXPECT_FALSE(mergeLayer(JsonValue::fromObject(obj(R"({"weight":[1]})")), base));
}

TEST(CohortsTest, OverrideSectionsApplyInOrder)
{
    auto cohorts =
        buildCohorts(obj(R"({"id":"x","v":"plain","macos":{"v":"mac"},"release":{"v":"release"},"2.1":{"w":"ver"}})"),
                     kMac);
    ASSERT_TRUE(cohorts);
    EXPECT_EQ(str((*cohorts)[0].item, "v"), "release");
    EXPECT_EQ(str((*cohorts)[0].item, "w"), "ver");
}

TEST(CohortsTest, UnboundedSplitNestingFailsAsAWhole)
{
    auto r = buildCohorts(obj(R"({"id":"x","macos":{"split":[{"id":"a"}]}})"), kMac);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(QStringLiteral("deeper")));
}

TEST(CohortsTest, ADocumentThatFansOutPastTheCohortBoundFailsAsAWhole)
{
    for (const auto& [branches, levels] : {std::pair{6, 8}, std::pair{3, 12}}) {
        const QByteArray text = tanvex::common::remote_config::testing::fanOutDocument(branches, levels);
        SCOPED_TRACE(text.toStdString());
        ASSERT_LT(text.size(), 400);
        auto r = buildCohorts(obj(text.constData()), kMac);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, QStringLiteral("The configuration expands to more than 4096 cohorts"));
    }
}

TEST(CohortsTest, ADocumentAtTheCohortBoundExpandsFully)
{
    auto r = buildCohorts(obj(tanvex::common::remote_config::testing::fanOutDocument(4, 6).constData()), kMac);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->size(), kMaxCohortLeaves);
    EXPECT_EQ(r->front().id, "fan");
}

TEST(CohortsTest, DeepWeightsDoNotWrapAround)
{
    // 100 per level over 6 levels exceeds 32 bits; the weight must stay positive.
    auto r = buildCohorts(obj(R"({"split":[{"split":[{"split":[{"split":[{"split":[{"id":"deep"}]}]}]}]}]})"), kMac);
    ASSERT_TRUE(r);
    EXPECT_GT((*r)[0].weight, 0.0f);
}

struct ChoiceCase {
    const char* name;
    const char* document;
    std::optional<QString> stored;
    qint64 draw;
    const char* expectId; // nullptr: the choice fails
    const char* expectError;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, Chooses)
{
    const auto& c = GetParam();
    auto cohorts = buildCohorts(obj(c.document), kMac);
    ASSERT_TRUE(cohorts);
    auto r = chooseCohort(*cohorts, c.stored, [&](qint64 bound) { return std::min(c.draw, bound - 1); });
    if (c.expectId) {
        ASSERT_TRUE(r) << r.error().message.toStdString();
        EXPECT_EQ(r->id, QString::fromLatin1(c.expectId));
    } else {
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().message.startsWith(QString::fromLatin1(c.expectError)))
            << r.error().message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceTest,
    ::testing::Values(ChoiceCase{"StickyIdKeptAtWeightZero", R"({"split":[{"id":"a"},{"id":"b","weight":0}]})",
                                 QStringLiteral("b"), 0, "b", nullptr},
                      ChoiceCase{"AllZeroFails", R"({"weight":0,"split":[{"id":"a"},{"id":"b"}]})", std::nullopt, 0,
                                 nullptr, "Random range is empty"},
                      ChoiceCase{"ZeroAndNegativeFail", R"({"split":[{"id":"a","weight":0},{"id":"b","weight":-5}]})",
                                 std::nullopt, 0, nullptr, "Random range is empty"},
                      ChoiceCase{"StoredIdGoneDrawsAgain", R"({"split":[{"id":"a"},{"id":"b"}]})",
                                 QStringLiteral("zzz"), 1000000, "b", nullptr},
                      ChoiceCase{"BlankIdFails", R"({"split":[{"id":" "}]})", std::nullopt, 0, nullptr,
                                 "no cohort in main config!"},
                      ChoiceCase{"NoIdFails", R"({"x":1})", std::nullopt, 0, nullptr, "no cohort in main config!"},
                      ChoiceCase{"NaNWeightFails", R"({"id":"a","weight":"NaN"})", std::nullopt, 0, nullptr,
                                 "Cannot round NaN value."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CohortsTest, WeightsRoundHalfUpAndBelowOneNeverDraw)
{
    // 0.4 rounds to 0 and 1.6 to 2: only b can be drawn, whatever the draw.
    QList<ABCohort<JsonObject>> cohorts{{QStringLiteral("a"), 0.4f, {}}, {QStringLiteral("b"), 1.6f, {}}};
    for (qint64 draw : {0, 1}) {
        auto r = chooseCohort(cohorts, std::nullopt, [&](qint64 bound) {
            EXPECT_EQ(bound, 2);
            return draw;
        });
        EXPECT_EQ(r->id, "b");
    }
}

TEST(CohortsTest, EmptyListFails)
{
    auto r = chooseCohort({}, std::nullopt, defaultRandomBelow());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "List should not be empty");
}

TEST(CohortsTest, DefaultRandomFollowsTheWeights)
{
    QList<ABCohort<JsonObject>> cohorts{{QStringLiteral("a"), 1.0f, {}}, {QStringLiteral("b"), 3.0f, {}}};
    int a = 0;
    const auto random = defaultRandomBelow();
    for (int i = 0; i < 4000; ++i) {
        a += chooseCohort(cohorts, std::nullopt, random)->id == QStringLiteral("a");
    }
    EXPECT_NEAR(a, 1000, 150);
}

} // namespace
