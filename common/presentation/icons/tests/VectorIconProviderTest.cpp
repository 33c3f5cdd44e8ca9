/*
 * Checks VectorIconProvider from the text of an id to pixels in a window. The parameterised cases
 * cover parseId alone; the fixture's tests write ids with source and read them back, draw pictures
 * through requestImage and render, and show one in a QML scene. Those tests select the Mac
 * identity first, because the expected size of the "Back" drawing belongs to it. Failures are
 * checked in both forms: an error value from parseId and render, a null image from requestImage.
 */
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/icons/tests/MacIdentity.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::icons;

namespace {

class VectorIconProviderTest : public ::testing::Test {
protected:
    void SetUp() override { fixtures::useMacIdentity(); }
};

// One id with what parseId must make of it. vectorName, hex and rightToLeft are compared only when
// ok is true, so the refused cases leave them blank.
struct IdCase {
    const char* name;
    const char* id;
    bool ok;
    const char* vectorName;
    std::optional<QString> hex;
    bool rightToLeft;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the id in a failed case
// instead of the struct's raw bytes.
void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.id;
}

class ParseIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ParseIdTest, ReadsKeyTintAndDirection)
{
    const IdCase& c = GetParam();
    auto request = VectorIconProvider::parseId(QString::fromLatin1(c.id));
    // ASSERT rather than EXPECT: if the outcome is the wrong one, the lines below would read a
    // value or an error that is not there.
    ASSERT_EQ(request.has_value(), c.ok);
    if (!c.ok) {
        EXPECT_EQ(request.error().kind, ErrorKind::InvalidArgument);
        return;
    }
    // The tint comes back with "#" in front and its letter case kept: "tint=80FFFFFF" must give
    // "#80FFFFFF".
    EXPECT_EQ(request->image, (images::ImageFromVector{QString::fromLatin1(c.vectorName), c.hex}));
    EXPECT_EQ(request->rightToLeft, c.rightToLeft);
}

// "%4F" is the percent-encoded letter O, so "Time%4Fut" must read as "TimeOut". An empty tint is
// refused like a malformed one, not taken as "no tint". The last argument builds the test names
// from IdCase::name, which must therefore be unique and hold letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Ids, ParseIdTest,
                         ::testing::Values(IdCase{"KeyOnly", "Menu", true, "Menu", std::nullopt, false},
                                           IdCase{"Tinted", "Check?tint=ff02c379", true, "Check",
                                                  QStringLiteral("#ff02c379"), false},
                                           IdCase{"TintAndDirection", "Back?tint=80FFFFFF&rtl=1", true, "Back",
                                                  QStringLiteral("#80FFFFFF"), true},
                                           IdCase{"EncodedKey", "Time%4Fut", true, "TimeOut", std::nullopt, false},
                                           // An unknown key is read as given; drawing it fails later.
                                           IdCase{"UnknownKey", "menu", true, "menu", std::nullopt, false},
                                           IdCase{"NoKey", "?tint=ffffffff", false, "", std::nullopt, false},
                                           IdCase{"BadTint", "Check?tint=green", false, "", std::nullopt, false},
                                           IdCase{"EmptyTint", "Check?tint=", false, "", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

TEST_F(VectorIconProviderTest, SourceNamesTheValueAndReadsBack)
{
    for (AppVectorIcons icon : allAppVectorIcons()) {
        const images::ImageFromVector image = imageData(icon);
        const QString source = VectorIconProvider::source(image);
        const QString prefix = QStringLiteral("image://vectoricons/");
        // Stops the test here on a mismatch, since cutting a prefix of fixed length off another
        // text would only produce misleading failures below.
        ASSERT_TRUE(source.startsWith(prefix)) << source.toStdString();
        auto request = VectorIconProvider::parseId(source.mid(prefix.size()));
        ASSERT_TRUE(request) << source.toStdString();
        EXPECT_EQ(request->image, image);
    }
    // The tint is written without its "#", which would start a fragment in a URL. ENG carries no
    // tint, so "rtl=1" is the first parameter and follows "?" rather than "&".
    EXPECT_EQ(VectorIconProvider::source(imageData(AppVectorIcons::Check)),
              QStringLiteral("image://vectoricons/Check?tint=ff02c379"));
    EXPECT_EQ(VectorIconProvider::source(imageData(AppVectorIcons::ENG), true),
              QStringLiteral("image://vectoricons/ENG?rtl=1"));
}

// A side of zero or less sets no limit, and with no limit at all the drawing keeps its own size,
// rounded. Otherwise the tighter side decides the scale: "Back" in 40 x 40 is scaled by 40 /
// 20.3555 = 1.965, and 11.4609 * 1.965 = 22.5 gives a width of 23. "ENG" in 10 x 100 is scaled by
// 10 / 21, and 15 * 10 / 21 = 7.1 gives a height of 7.
TEST_F(VectorIconProviderTest, PictureKeepsTheAspectRatioOfTheDrawing)
{
    struct SizeCase {
        const char* key;
        QSize requested;
        QSize expected;
    };
    // The macOS chevron is 11.4609 x 20.3555 dp, the flags 21 x 15.
    const SizeCase cases[] = {
        {"Back", QSize(), QSize(11, 20)},      {"Back", QSize(40, 40), QSize(23, 40)},
        {"Back", QSize(0, 61), QSize(34, 61)}, {"ENG", QSize(42, 0), QSize(42, 30)},
        {"ENG", QSize(10, 100), QSize(10, 7)}, {"Menu", QSize(-1, -1), QSize(24, 24)},
    };
    VectorIconProvider provider;
    for (const SizeCase& c : cases) {
        QSize size;
        const QImage image = provider.requestImage(QString::fromLatin1(c.key), &size, c.requested);
        EXPECT_EQ(image.size(), c.expected) << c.key << " " << c.requested.width() << "x" << c.requested.height();
        EXPECT_EQ(size, c.expected);
    }
}

TEST_F(VectorIconProviderTest, UnknownKeyOrBadTintGivesNoPicture)
{
    VectorIconProvider provider;
    // A marker value: it must still be there after both failed calls, which shows that a failure
    // leaves the caller's size alone.
    QSize size(-1, -1);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("menu"), &size, QSize(24, 24)).isNull());
    EXPECT_TRUE(provider.requestImage(QStringLiteral("Menu?tint=xyz"), &size, QSize(24, 24)).isNull());
    EXPECT_EQ(size, QSize(-1, -1));

    // requestImage can only answer with a null image, so the reason is read from render directly.
    // The message repeats the key exactly as it was given.
    auto failed = VectorIconProvider::render(images::ImageFromVector{"menu", std::nullopt}, QSize(24, 24));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, QStringLiteral("No vector present for id: menu"));
}

TEST_F(VectorIconProviderTest, QmlImageShowsTheTintedIcon)
{
    presentation::testing::QmlTestScene scene({48, 48});
    // The engine takes ownership of the provider, so nothing here deletes it. It has to be
    // registered before the load, which resolves the image address.
    scene.engine().addImageProvider(VectorIconProvider::Id, new VectorIconProvider);
    const auto tint = presentation::Color::fromArgb(0xFFFF0000);
    const QString source = VectorIconProvider::source(imageData(AppVectorIcons::Menu, tint));
    ASSERT_TRUE(scene.load(QStringLiteral(R"(import QtQuick
        Item { Rectangle { anchors.fill: parent; color: "#0000ff" }
               Image { objectName: "icon"; cache: false; anchors.fill: parent
                       sourceSize: Qt.size(48, 48); source: "%1" } })")
                               .arg(source)
                               .toUtf8()))
        << scene.errors().toStdString();
    const QImage image = scene.grab();
    scene.save(image, QStringLiteral("vector_icon_menu_red.png"));
    // cache: false above and the last frame below, since Qt's process-wide pixmap cache outlives
    // the leak check.
    scene.find(QStringLiteral("icon"))->setProperty("source", QString());
    (void)scene.grab();
    // Rounded.Menu: three bars across the middle of the box, background between them.
    int red = 0;
    // Walks down column 24, the middle of the 48 pixel wide scene, which crosses every bar. The
    // colour limits leave out edge pixels blended with the blue background.
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(24, y);
        red += c.red() > 240 && c.green() < 20 && c.blue() < 20 ? 1 : 0;
    }
    // At least ten red pixels, so more than three for each bar on average; a thin or missing
    // drawing fails here.
    EXPECT_GT(red, 3 * 3);
    EXPECT_EQ(image.pixelColor(24, 2), QColor(0, 0, 255)) << "above the bars";
    EXPECT_EQ(image.pixelColor(24, 18), QColor(0, 0, 255)) << "between the first two bars";
}

} // namespace
