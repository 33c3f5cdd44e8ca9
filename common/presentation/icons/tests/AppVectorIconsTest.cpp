/*
 * Checks the icon enumeration against a table written out by hand. The parameterized test takes
 * one row at a time and compares each property of the entry, then the image value built from it.
 * The plain tests compare the number of entries and the three ways of giving imageData() a colour.
 * A new, moved or changed entry needs the same change in the table.
 */
#include "common/presentation/icons/AppVectorIcons.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tanvex::common;
using namespace tanvex::common::icons;

namespace {

// Both colours are 0xAARRGGBB, with the opaque alpha in the top byte.
constexpr quint32 White = 0xFFFFFFFF;
constexpr quint32 Green = 0xFF02C379;

// One expected row: the entry, its position, its texts, its default tint and its size ratio.
struct EntryCase {
    AppVectorIcons icon;
    int ordinal;
    const char* key;
    const char* iosId;
    // Empty for entries that are drawn in their own colours, which here are ENG and CN.
    std::optional<quint32> tint;
    float ratio;
};
// Makes GoogleTest show the key in a failure message instead of the raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.key;
}

// The rows follow the order of the enumeration, and the ordinal column repeats the row index. An
// entry inserted in the middle therefore shifts the ordinals of the rows after it.
const EntryCase Entries[] = {
    {AppVectorIcons::Add, 0, "Add", "", White, 0.8f},
    {AppVectorIcons::Back, 1, "Back", "chevron.backward", White, 0.75f},
    {AppVectorIcons::Left, 2, "Left", "chevron.backward", White, 0.5f},
    {AppVectorIcons::Right, 3, "Right", "chevron.forward", White, 0.5f},
    {AppVectorIcons::Up, 4, "Up", "chevron.up", White, 0.5f},
    {AppVectorIcons::Down, 5, "Down", "chevron.down", White, 0.5f},
    {AppVectorIcons::Close, 6, "Close", "xmark", White, 0.6f},
    {AppVectorIcons::Menu, 7, "Menu", "line.3.horizontal", White, 1.15f},
    {AppVectorIcons::Info, 8, "Info", "info.circle", White, 0.8f},
    {AppVectorIcons::Help, 9, "Help", "questionmark.circle", White, 0.8f},
    {AppVectorIcons::Send, 10, "Send", "", White, 1.0f},
    {AppVectorIcons::Logout, 11, "Logout", "", White, 1.0f},
    {AppVectorIcons::Profile, 12, "Profile", "person", White, 0.8f},
    {AppVectorIcons::Save, 13, "Save", "", White, 0.8f},
    {AppVectorIcons::Delete, 14, "Delete", "", White, 0.8f},
    {AppVectorIcons::Search, 15, "Search", "", White, 0.8f},
    {AppVectorIcons::TimeOut, 16, "TimeOut", "", White, 0.8f},
    {AppVectorIcons::Refresh, 17, "Refresh", "", White, 0.8f},
    {AppVectorIcons::Update, 18, "Update", "", White, 0.8f},
    {AppVectorIcons::NewMessage, 19, "NewMessage", "", White, 0.8f},
    {AppVectorIcons::NoInternet, 20, "NoInternet", "", White, 0.8f},
    {AppVectorIcons::VPNAlwaysOnLock, 21, "VPNAlwaysOnLock", "", White, 0.8f},
    {AppVectorIcons::AccessDenied, 22, "AccessDenied", "", White, 0.8f},
    {AppVectorIcons::Share, 23, "Share", "", White, 0.8f},
    {AppVectorIcons::Error, 24, "Error", "", White, 0.8f},
    {AppVectorIcons::Edit, 25, "Edit", "", White, 0.75f},
    {AppVectorIcons::Copy, 26, "Copy", "", White, 0.9f},
    {AppVectorIcons::Email, 27, "Email", "", White, 0.8f},
    {AppVectorIcons::Check, 28, "Check", "checkmark", Green, 0.66f},
    {AppVectorIcons::CheckCircle, 29, "CheckCircle", "checkmark.circle", Green, 0.8f},
    {AppVectorIcons::ENG, 30, "ENG", "", std::nullopt, 0.8f},
    {AppVectorIcons::CN, 31, "CN", "", std::nullopt, 0.8f},
    {AppVectorIcons::Support, 32, "Support", "headphones", White, 0.8f},
};

class AppVectorIconsEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(AppVectorIconsEntryTest, FieldsAndImageValue)
{
    const EntryCase& c = GetParam();
    EXPECT_EQ(ordinal(c.icon), c.ordinal);
    // The ordinal must also be the index in the list, so that position and number cannot drift
    // apart.
    EXPECT_EQ(allAppVectorIcons()[static_cast<size_t>(c.ordinal)], c.icon);
    EXPECT_EQ(key(c.icon), QString::fromLatin1(c.key));
    EXPECT_EQ(iosId(c.icon), QString::fromLatin1(c.iosId));
    // Exact comparison of floats works because both sides are expected to come from the same
    // literal, with no arithmetic between.
    EXPECT_EQ(androidIOSRatio(c.icon), c.ratio);

    const auto tint = defaultTint(c.icon);
    // Stops the test on a mismatch, since the code below reads the tint whenever the row has one.
    ASSERT_EQ(tint.has_value(), c.tint.has_value());
    if (c.tint) {
        EXPECT_EQ(tint->argb, *c.tint);
    }

    // The value made with the default tint carries it as colour text; none leaves the text out.
    const images::ImageFromVector image = imageData(c.icon);
    EXPECT_EQ(image.vectorName, QString::fromLatin1(c.key));
    if (c.tint) {
        // Eight lower-case hexadecimal digits padded with zeros, alpha first: 0xFF02C379 becomes
        // "#ff02c379".
        EXPECT_EQ(image.hex, QStringLiteral("#%1").arg(*c.tint, 8, 16, QLatin1Char('0')));
    } else {
        EXPECT_EQ(image.hex, std::nullopt);
    }
}

// The key becomes part of the test name, so keys must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllEntries, AppVectorIconsEntryTest, ::testing::ValuesIn(Entries),
                         [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.key); });

TEST(AppVectorIconsTest, ThereAreExactlyTheEntriesOfTheTable)
{
    // The row test cannot notice an entry that has no row; the equal counts do.
    EXPECT_EQ(allAppVectorIcons().size(), std::size(Entries));
}

TEST(AppVectorIconsTest, ImageValueWithAGivenColour)
{
    const auto red = presentation::Color::fromArgb(0x80FF0000);
    // A given colour is written even for an entry without a default tint, and its alpha of 0x80 is
    // kept.
    EXPECT_EQ(imageData(AppVectorIcons::ENG, red), (images::ImageFromVector{"ENG", QStringLiteral("#80ff0000")}));
    EXPECT_EQ(imageData(AppVectorIcons::Check, red), (images::ImageFromVector{"Check", QStringLiteral("#80ff0000")}));
    // No colour means untinted, not the default tint.
    EXPECT_EQ(imageData(AppVectorIcons::Menu, std::nullopt), (images::ImageFromVector{"Menu", std::nullopt}));
    // Leaving the argument out selects the default tint, unlike passing nullopt.
    EXPECT_EQ(imageData(AppVectorIcons::Check), (images::ImageFromVector{"Check", QStringLiteral("#ff02c379")}));
}

} // namespace
