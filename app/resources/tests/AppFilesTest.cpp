/*
 * Checks the AppFiles table that maps positions to entries and entries to keys. One test walks the
 * whole table to prove its order, a parameterized one takes pairs of names where the order is easy
 * to get wrong, and the last asks for positions beyond the end. Positions come from a linear
 * search through entryAt, so the tests need no reverse lookup.
 */
#include "app/resources/AppFiles.h"
#include "app/resources/tests/AppFilesPrinter.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>

namespace tanvex::app {
namespace {

std::uint32_t positionOf(AppFiles entry)
{
    for (std::uint32_t i = 0; i < kAppFilesCount; ++i) {
        if (entryAt(i) == entry) {
            return i;
        }
    }
    // The failure is recorded here because the caller only sees a number; the maximum value can't
    // be a real position.
    ADD_FAILURE() << "not in the table: " << key(entry).data();
    return std::numeric_limits<std::uint32_t>::max();
}

TEST(AppFilesTest, TableHoldsSixtyTwoEntriesInKeyOrder)
{
    ASSERT_EQ(kAppFilesCount, 62u);
    EXPECT_EQ(entryAt(0), AppFiles::affiliate_image);
    EXPECT_EQ(entryAt(61), AppFiles::support);
    for (std::uint32_t i = 1; i < kAppFilesCount; ++i) {
        // Strictly less also rules out two entries with the same key.
        EXPECT_LT(QString(key(entryAt(i - 1))), QString(key(entryAt(i)))) << i;
    }
    EXPECT_EQ(key(AppFiles::splash), QLatin1StringView("splash"));
    EXPECT_EQ(key(AppFiles::limited_offer_zh), QLatin1StringView("limited_offer_zh"));
}

// With adjacent set, nothing may stand between the two entries; otherwise first just has to come
// earlier.
struct Order {
    AppFiles first;
    AppFiles second;
    bool adjacent;

    friend void PrintTo(const Order& row, std::ostream* os)
    {
        *os << key(row.first).data() << (row.adjacent ? " directly before " : " before ") << key(row.second).data();
    }
};

class AppFilesOrderTest : public ::testing::TestWithParam<Order> {};

TEST_P(AppFilesOrderTest, SortsByCharacterCode)
{
    const auto [first, second, adjacent] = GetParam();
    if (adjacent) {
        EXPECT_EQ(positionOf(first) + 1, positionOf(second));
    } else {
        EXPECT_LT(positionOf(first), positionOf(second));
    }
}

// A key that is the start of another sorts before it, as limited_offer before limited_offer_zh;
// ic_tv precedes ic_twitter because 'v' is below 'w'.
INSTANTIATE_TEST_SUITE_P(Neighbours, AppFilesOrderTest,
                         ::testing::Values(Order{AppFiles::limited_offer, AppFiles::limited_offer_zh, true},
                                           Order{AppFiles::menu_email, AppFiles::menu_email_support, true},
                                           Order{AppFiles::menu_email_support, AppFiles::menu_telegram, true},
                                           Order{AppFiles::ic_tv, AppFiles::ic_twitter, false},
                                           Order{AppFiles::ic_tail_bottom, AppFiles::ic_tail_start, false}));

TEST(AppFilesTest, PositionPastTheEndIsRefused)
{
    // The last valid position is 61, so 62 is the first one refused.
    EXPECT_THROW((void)entryAt(62), std::out_of_range);
    EXPECT_THROW((void)entryAt(std::numeric_limits<std::uint32_t>::max()), std::out_of_range);
}

} // namespace
} // namespace tanvex::app
