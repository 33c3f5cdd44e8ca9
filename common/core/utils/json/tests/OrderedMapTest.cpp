/*
 * Checks that OrderedMap keeps insertion order, replaces values in place, copies independently and
 * compares without regard to order. The main test runs at several sizes, so small and large maps
 * are held to the same rules.
 */
#include "common/core/utils/json/OrderedMap.h"

#include <gtest/gtest.h>

namespace tanvex::common::json {
namespace {

QStringList keysOf(const OrderedMap<int>& map)
{
    QStringList keys;
    for (const auto& [key, value] : map) {
        keys << key;
    }
    return keys;
}

// Both sides of the index threshold behave the same.
class OrderedMapSizes : public ::testing::TestWithParam<int> {};

TEST_P(OrderedMapSizes, KeepsInsertionOrderAndReplacesInPlace)
{
    const int n = GetParam();
    OrderedMap<int> map;
    QStringList expectedKeys;
    // Inserts downwards so that insertion order differs from numeric order; key "0" goes in last
    // and gets index n - 1.
    for (int i = n - 1; i >= 0; --i) {
        map.insert(QString::number(i), i);
        expectedKeys << QString::number(i);
    }
    // Replaces an existing key, so size and order must not change. With n = 1 this is key "0"
    // itself.
    map.insert(QString::number(n / 2), -1);
    EXPECT_EQ(map.size(), n);
    EXPECT_EQ(keysOf(map), expectedKeys);
    EXPECT_EQ(map.value(QString::number(n / 2)), -1);
    for (int i = 0; i < n; ++i) {
        if (i != n / 2) {
            ASSERT_NE(map.find(QString::number(i)), nullptr) << i;
            EXPECT_EQ(*map.find(QString::number(i)), i);
        }
    }
    EXPECT_FALSE(map.contains(u"missing"));
    EXPECT_EQ(map.indexOf(QLatin1StringView("0")), n - 1);

    // `before` shows that a write through the copy's find() or insert() does not reach the
    // original.
    const OrderedMap<int> before = map;
    OrderedMap<int> copy = map;
    *copy.find(u"0") = 99;
    copy.insert("new", 1);
    EXPECT_EQ(map, before);
    EXPECT_FALSE(map.contains(u"new"));
    EXPECT_EQ(copy.value(u"new"), 1);
}

INSTANTIATE_TEST_SUITE_P(Json, OrderedMapSizes, ::testing::Values(1, 15, 16, 17, 200));

TEST(OrderedMap, EqualityIgnoresOrder)
{
    const OrderedMap<int> a{{"x", 1}, {"y", 2}};
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(a, (OrderedMap<int>{{"y", 2}, {"x", 1}}));
    EXPECT_NE(a, (OrderedMap<int>{{"x", 1}, {"y", 3}}));
    EXPECT_NE(a, (OrderedMap<int>{{"x", 1}}));
    EXPECT_NE(a, (OrderedMap<int>{{"x", 1}, {"z", 2}}));
}

} // namespace
} // namespace tanvex::common::json
