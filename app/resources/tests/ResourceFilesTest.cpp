/*
 * Checks the pictures and fonts of the app by loading them with Qt. Pictures are read as SVG
 * sources from the source tree and rendered to a small image, whose pixels show whether something
 * was drawn. Fonts go the way the app takes: from the map in Res to the resource item, from there
 * to its Qt resource path and into QFontDatabase. The same file is then opened as raw data to
 * compare the weight stored inside it. A final test checks that the map and the accessors share
 * their objects.
 */
#include "app/resources/AppFiles.h"
#include "app/resources/Res.h"
#include "app/resources/tests/AppFilesPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>

#include <ostream>

namespace tanvex::app {

namespace {

class AppPictureTest : public ::testing::TestWithParam<AppFiles> {};

// Every picture has its SVG source, which Qt's renderer accepts, stays small and draws something.
// (The stored files made from them are tested with the image loader in app/images.)
TEST_P(AppPictureTest, HasASourceThatDraws)
{
    // TANVEX_SOURCE_DIR has to hold the root of the source tree. If it is unset, the path starts
    // at "/app/resources" and opening the file fails below.
    const QString path = qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/app/resources/images/") +
                         QString(key(GetParam())) + QStringLiteral(".svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray svg = file.readAll();
    // The limit is 49152 bytes, and a file of exactly that size already fails.
    EXPECT_LT(svg.size(), 48 * 1024);

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid()) << path.toStdString();
    EXPECT_FALSE(renderer.viewBoxF().isEmpty());

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without this fill the count below could include
    // pixels that nobody drew.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    // Any pixel that isn't fully transparent counts. Of the 64 * 64 = 4096 pixels at least 65 must
    // be painted, about 1.6 percent, so a thin line icon passes but a stray dot doesn't.
    EXPECT_GT(painted, 64) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllPictures, AppPictureTest, ::testing::ValuesIn(kAllAppFiles),
                         [](const auto& info) { return std::string(key(info.param).data()); });

// A font's name in Res, with the family name and the weight that its file must report.
struct Face {
    const char* name;
    const char* family;
    int weight; // OpenType weight class of the packaged file

    friend void PrintTo(const Face& face, std::ostream* os) { *os << face.name; }
};

class AppFontTest : public ::testing::TestWithParam<Face> {};

TEST_P(AppFontTest, IsOneUnqualifiedFileThatLoads)
{
    const Face face = GetParam();
    const FontResource* resource = Res::allFontResources().value(QString::fromLatin1(face.name));
    // value() gives a null pointer for a name that isn't in the map, so the test has to stop here.
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->id, QStringLiteral("font:") + QString::fromLatin1(face.name));
    ASSERT_EQ(resource->items.size(), 1u);
    const ResourceItem& item = resource->items.front();
    EXPECT_TRUE(item.qualifiers.isEmpty());
    EXPECT_EQ(item.offset, -1);
    EXPECT_EQ(item.size, -1);
    EXPECT_EQ(item.path,
              QStringLiteral("com.tanvex.xpl/font/") + QString::fromLatin1(face.name) + QStringLiteral(".otf"));

    const QString path = resourceFilePath(item);
    const int id = QFontDatabase::addApplicationFont(path);
    // addApplicationFont returns -1 if the file is missing or isn't a usable font.
    ASSERT_NE(id, -1) << path.toStdString();
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(face.family)))
        << QFontDatabase::applicationFontFamilies(id).join(u',').toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the font from the file's own bytes, so no installed font of the same family can stand
    // in for it. The pixel size of 16 has no effect on the tables.
    const QRawFont raw(file.readAll(), 16);
    ASSERT_TRUE(raw.isValid());
    // usWeightClass: big-endian 16 bits at offset 4 of the OS/2 table.
    const QByteArray os2 = raw.fontTable("OS/2");
    ASSERT_GE(os2.size(), 6);
    // Weight 700 is stored as the bytes 0x02 and 0xBC: 2 * 256 + 188 = 700. The casts matter
    // because char may be signed, and 0xBC would then become negative and spoil the result.
    EXPECT_EQ((static_cast<quint8>(os2[4]) << 8) | static_cast<quint8>(os2[5]), face.weight);
    EXPECT_EQ(raw.style(), QFont::StyleNormal);
}

// These rows are written by hand and don't follow TANVEX_APP_FONTS. A new font needs its own row
// here, and the count of 15 in the test below has to change with it.
INSTANTIATE_TEST_SUITE_P(
    AllFonts, AppFontTest,
    ::testing::Values(Face{"display_black", "Inter Display", 900}, Face{"display_bold", "Inter Display", 700},
                      Face{"display_heavy", "Inter Display", 800}, Face{"display_light", "Inter Display", 300},
                      Face{"display_medium", "Inter Display", 500}, Face{"display_regular", "Inter Display", 400},
                      Face{"display_semibold", "Inter Display", 600}, Face{"display_thin", "Inter Display", 200},
                      Face{"display_ultralight", "Inter Display", 100}, Face{"sf_bold", "Inter", 700},
                      Face{"sf_heavy", "Inter", 800}, Face{"sf_light", "Inter", 300}, Face{"sf_medium", "Inter", 500},
                      Face{"sf_regular", "Inter", 400}, Face{"sf_semibold", "Inter", 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResTest, FontResourcesAreCreatedOnceAndSharedByTheMap)
{
    const auto& all = Res::allFontResources();
    EXPECT_EQ(all.size(), 15);
    // Compares addresses, not contents: the map must point to the very object the accessor
    // returns.
    EXPECT_EQ(all.value(QStringLiteral("display_black")), &Res::font::display_black());
    EXPECT_EQ(Res::font::display_black().id, QStringLiteral("font:display_black"));
    // The map is keyed by the bare name; the "font:" prefix belongs to the id alone.
    EXPECT_FALSE(all.contains(QStringLiteral("font:display_black")));
}

} // namespace
} // namespace tanvex::app
