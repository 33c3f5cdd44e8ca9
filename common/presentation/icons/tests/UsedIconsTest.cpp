/*
 * Checks the table that leads from an icon key to its drawing, together with the lookups around
 * it: the tint text and the size ratio. A handwritten list gives the expected drawing of each key
 * on Android and on Apple platforms, and one parameterized test walks through it. Drawings are
 * compared by name and size, not by pixels. Tests that call a function of the table need the macOS
 * identity, because that function asks for the running platform.
 */
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/icons/UsedIcons.h"
#include "common/presentation/icons/tests/MacIdentity.h"

#include <gtest/gtest.h>

#include <set>

using namespace tanvex::common;
using namespace tanvex::common::icons;
using utils::Platform;

namespace {

// The expected drawings of one key. The sizes belong to the Apple drawing; Android sizes follow
// from the name, as the test shows.
struct DrawingCase {
    const char* key;
    const char* android;
    const char* apple; // the same name for keys with one drawing
    double appleWidth;
    double appleHeight;
    // Compared with the Android drawing only.
    bool androidMirrored;
};
void PrintTo(const DrawingCase& c, std::ostream* os)
{
    *os << c.key;
}

// The order of the rows has no meaning, since each is looked up by its key. A new icon needs a row
// here, as the number of rows is compared with the number of keys.
const DrawingCase Drawings[] = {
    {"Menu", "Rounded.Menu", "Rounded.Menu", 24, 24, false},
    {"Info", "Outlined.Info", "InfoCircle", 23.9062, 23.918, false},
    {"Help", "AutoMirrored.Rounded.HelpOutline", "AutoMirrored.Outlined.HelpOutline", 24, 24, true},
    {"Send", "AutoMirrored.Rounded.Send", "Paperplane", 24.5508, 25.9102, true},
    {"Add", "Rounded.AddCircle", "PlusCircle", 23.9062, 23.918, false},
    {"Left", "AutoMirrored.Rounded.KeyboardArrowLeft", "ChevronBackward", 11.4609, 20.3555, true},
    {"Back", "AutoMirrored.Rounded.ArrowBack", "ChevronBackward", 11.4609, 20.3555, true},
    {"Up", "Rounded.KeyboardArrowUp", "ChevronUp", 20.3555, 12.4102, false},
    {"TimeOut", "Rounded.TimerOff", "Timer", 23.9062, 23.918, false},
    {"Logout", "AutoMirrored.Rounded.Logout", "AutoMirrored.Rounded.Logout", 24, 24, true},
    {"Save", "Outlined.SaveAs", "TrayAndArrowDown", 27.6328, 27.1289, false},
    {"Profile", "Rounded.Person", "Person", 20.4727, 22.0898, false},
    {"Delete", "Rounded.Delete", "Trash", 22.6875, 28.1836, false},
    {"Search", "Rounded.Search", "Magnifyingglass", 22.8984, 23.1211, false},
    {"Refresh", "Rounded.Refresh", "ArrowClockwise", 20.707, 28.043, false},
    {"Update", "Rounded.Download", "Rounded.Download", 24, 24, false},
    {"NewMessage", "AutoMirrored.Rounded.Message", "MessageBadge", 26.5781, 24.5508, true},
    {"NoInternet", "Rounded.SignalWifiOff", "WifiSlash", 26.986, 25.1016, false},
    {"VPNAlwaysOnLock", "Rounded.VpnLock", "Rounded.VpnLock", 24, 24, false},
    {"AccessDenied", "Rounded.VpnKeyOff", "HandRaisedSlash", 23.3408, 26.8711, false},
    {"Share", "Rounded.Share", "SquareAndArrowUp", 20.8008, 28.1836, false},
    {"Edit", "Rounded.Edit", "Pencil", 18.6677, 18.9746, false},
    {"Copy", "Rounded.ContentCopy", "SquareOnSquare", 24.7969, 24.5742, false},
    {"Email", "Rounded.Email", "Envelope", 25.875, 20.2148, false},
    {"Down", "Rounded.KeyboardArrowDown", "ChevronDown", 20.3555, 12.4805, false},
    {"Close", "Rounded.Close", "Xmark", 18.583, 18.5948, false},
    {"Right", "AutoMirrored.Rounded.KeyboardArrowRight", "ChevronForward", 11.4609, 20.3555, true},
    {"Error", "Rounded.Warning", "ExclamationmarkTriangle", 24.5625, 22.3945, false},
    {"CheckCircle", "Rounded.CheckCircle", "CheckmarkCircle", 23.9062, 23.918, false},
    {"ENG", "Gb", "Gb", 21, 15, false},
    {"CN", "Cn", "Cn", 21, 15, false},
    {"Support", "Rounded.Headset", "Headphones", 23.8594, 24.8555, false},
    {"Check", "Rounded.Check", "Checkmark", 20.1914, 20.6836, false},
};

class UsedIconsDrawingTest : public ::testing::TestWithParam<DrawingCase> {
protected:
    // Runs before each case, because the end of the test calls a function of the table, which
    // depends on the identity.
    void SetUp() override { fixtures::useMacIdentity(); }
};

TEST_P(UsedIconsDrawingTest, EachPlatformGetsItsDrawing)
{
    const DrawingCase& c = GetParam();
    const QString key = QString::fromLatin1(c.key);

    // The platform is passed in, so the Android drawing can be examined although the identity says
    // macOS.
    auto android = iconDrawing(key, Platform::Android);
    // The error is read only when the assertion fails, which is when the Result holds one.
    ASSERT_TRUE(android) << android.error().message.toStdString();
    EXPECT_EQ((*android)->name(), QString::fromLatin1(c.android));
    EXPECT_TRUE((*android)->isValid());
    EXPECT_EQ((*android)->autoMirror(), c.androidMirrored);
    // Names with a dot, such as "Rounded.Menu", belong to drawings on a 24x24 grid. The flags Gb
    // and Cn have no dot and keep their 21x15 size.
    if (QString::fromLatin1(c.android).contains(QLatin1Char('.'))) {
        EXPECT_EQ((*android)->defaultSize(), QSizeF(24, 24));
        EXPECT_EQ((*android)->viewport(), QSizeF(24, 24));
    }

    // Both Apple platforms must give the same drawing, so one set of expected values serves for
    // the two.
    for (Platform apple : {Platform::IOS, Platform::MacOS}) {
        auto drawing = iconDrawing(key, apple);
        ASSERT_TRUE(drawing);
        EXPECT_EQ((*drawing)->name(), QString::fromLatin1(c.apple));
        EXPECT_TRUE((*drawing)->isValid());
        // The table holds rounded sizes such as 23.9062, so a small difference is allowed.
        EXPECT_NEAR((*drawing)->defaultSize().width(), c.appleWidth, 1e-4);
        EXPECT_NEAR((*drawing)->defaultSize().height(), c.appleHeight, 1e-4);
        // For these drawings one viewport unit is one unit of the default size, so they are not
        // scaled at their default size.
        EXPECT_EQ((*drawing)->viewport(), (*drawing)->defaultSize());
    }

    // The table's function takes the running platform's drawing, the same object every time.
    auto function = vector(images::ImageFromVector{key, std::nullopt});
    ASSERT_TRUE(function);
    const IconDrawing& first = (*function)();
    // Addresses are compared: a second drawing with equal content would fail. The identity set in
    // SetUp() makes macOS the platform expected here.
    EXPECT_EQ(&first, *iconDrawing(key, Platform::MacOS));
    // The function inside the table and the copy handed out by vector() must lead to the same
    // object.
    EXPECT_EQ(&first, &usedIcons().at(key)());
}

INSTANTIATE_TEST_SUITE_P(AllKeys, UsedIconsDrawingTest, ::testing::ValuesIn(Drawings),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.key); });

TEST(UsedIconsTest, HoldsExactlyTheKeysOfTheEnumeration)
{
    // Sets ignore order, so only the names themselves are compared.
    std::set<QString> keys;
    for (AppVectorIcons icon : allAppVectorIcons()) {
        keys.insert(key(icon));
    }
    std::set<QString> tableKeys;
    for (const auto& [k, function] : usedIcons()) {
        tableKeys.insert(k);
    }
    EXPECT_EQ(tableKeys, keys);
    // If two entries shared a key, the set would be smaller than the list of rows and this would
    // fail.
    EXPECT_EQ(std::size(Drawings), keys.size());
}

TEST(UsedIconsTest, LeftAndBackShareTheKitChevronOnApplePlatforms)
{
    // The stars open the Results, so pointers are compared: the two keys share one object on macOS
    // and have different ones on Android.
    EXPECT_EQ(*iconDrawing("Left", Platform::MacOS), *iconDrawing("Back", Platform::MacOS));
    EXPECT_NE(*iconDrawing("Left", Platform::Android), *iconDrawing("Back", Platform::Android));
}

TEST(UsedIconsTest, AnUnknownNameFailsWithoutChangingTheTable)
{
    // Lower case, the empty name and a trailing space: a key must match exactly.
    for (const QString& name : {QStringLiteral("menu"), QStringLiteral(""), QStringLiteral("Menu ")}) {
        auto function = vector(images::ImageFromVector{name, std::nullopt});
        ASSERT_FALSE(function) << name.toStdString();
        EXPECT_EQ(function.error().kind, ErrorKind::InvalidArgument);
        // The rejected name is appended unchanged, including its trailing space.
        EXPECT_EQ(function.error().message, QStringLiteral("No vector present for id: ") + name);
        EXPECT_FALSE(iconDrawing(name, Platform::MacOS));
    }
    // Looking up a missing name must not insert it, as the index operator of a map would.
    EXPECT_EQ(usedIcons().size(), 33u);
}

// A colour text and what must come of it: a colour, no colour, or a failure.
struct TintCase {
    const char* name;
    std::optional<QString> hex;
    std::optional<quint32> argb; // none: no tint
    bool fails;
};
void PrintTo(const TintCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no identity, as reading the tint does not touch a drawing.
class TintTest : public ::testing::TestWithParam<TintCase> {};

TEST_P(TintTest, ReadsTheColourText)
{
    const TintCase& c = GetParam();
    auto color = tint(images::ImageFromVector{QStringLiteral("Check"), c.hex});
    if (c.fails) {
        ASSERT_FALSE(color);
        EXPECT_EQ(color.error().kind, ErrorKind::InvalidArgument);
        EXPECT_TRUE(color.error().message.startsWith(QStringLiteral("For input string")));
        // A failed Result has no colour for the checks below to read.
        return;
    }
    ASSERT_TRUE(color) << color.error().message.toStdString();
    // There are two levels here: the Result tells whether the text could be read, and the optional
    // inside it whether there was a text at all.
    ASSERT_EQ(color->has_value(), c.argb.has_value());
    if (c.argb) {
        EXPECT_EQ((*color)->argb, *c.argb);
    }
}

// The digits are read as one 32-bit number with alpha on top. "#ff0000" is therefore 0x00FF0000,
// red with an alpha of 0, and not opaque red. A missing text is a success without a colour, while
// a lone "#" fails.
INSTANTIATE_TEST_SUITE_P(Texts, TintTest,
                         ::testing::Values(TintCase{"Absent", std::nullopt, std::nullopt, false},
                                           TintCase{"Green", QStringLiteral("#ff02c379"), 0xFF02C379u, false},
                                           TintCase{"UpperCase", QStringLiteral("#FF02C379"), 0xFF02C379u, false},
                                           TintCase{"SixDigitsAreTransparent", QStringLiteral("#ff0000"), 0x00FF0000u,
                                                    false},
                                           TintCase{"NotHexadecimal", QStringLiteral("#zzzzzzzz"), std::nullopt, true},
                                           TintCase{"OnlyTheMark", QStringLiteral("#"), std::nullopt, true}),
                         [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

TEST(UsedIconsTest, RatioOfTheFirstEntryWithTheName)
{
    const auto ratio = [](const char* name) { return androidIOSRatio(images::ImageFromVector{name, std::nullopt}); };
    EXPECT_EQ(ratio("Menu"), 1.15f);
    EXPECT_EQ(ratio("Check"), 0.66f);
    // Left has its own ratio although it shares its Apple drawing with Back, whose ratio is 0.75:
    // the name decides, not the drawing.
    EXPECT_EQ(ratio("Left"), 0.5f);
    // Case matters here too, so "menu" gets the fallback of 0.8 and not the 1.15 of "Menu".
    EXPECT_EQ(ratio("menu"), 0.8f);
    EXPECT_EQ(ratio("Nothing"), 0.8f);
}

} // namespace
