/*
 * Checks the image value types: their JSON form, equality, hash, text description and language
 * variant. In JSON, a "type" field holding Prefix plus the kind's name decides which kind is read
 * back, so the expected texts are built from Prefix. Reading and writing are checked against
 * literal text as well as against each other, since a round trip alone would not notice a renamed
 * field.
 */
#include "common/presentation/images/ImageData.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::images;

namespace {

const QString Prefix =
    QStringLiteral("com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.");

TEST(ImageDataTest, ResourcesRoundTripWithTheirKind)
{
    // The resolver here is not the default one, so a reader that dropped resolverId and fell back
    // to "common" would fail the round trip.
    const ImageData data = ImageResource{QStringLiteral("bg_main"), QStringLiteral("common_xpl")};
    const QByteArray text = json::toJson(data);
    EXPECT_EQ(text,
              (QStringLiteral(R"({"type":"%1ImageResource","resId":"bg_main","resolverId":"common_xpl"})").arg(Prefix))
                  .toUtf8());
    EXPECT_EQ(json::fromJson<ImageData>(text).value(), data);
}

TEST(ImageDataTest, DefaultsOnReading)
{
    const auto resource = json::fromJson<ImageData>(
        QStringLiteral(R"({"type":"%1ImageResource","resId":"splash"})").arg(Prefix).toUtf8());
    EXPECT_EQ(resource.value(), ImageData(ImageResource{QStringLiteral("splash"), QStringLiteral("common")}));
    // A null hex is accepted on reading and becomes an empty optional; on writing, the key is left
    // out instead of being written as null.
    const auto vector = json::fromJson<ImageData>(
        QStringLiteral(R"({"type":"%1ImageFromVector","vectorName":"ENG","hex":null})").arg(Prefix).toUtf8());
    EXPECT_EQ(vector.value(), ImageData(ImageFromVector{QStringLiteral("ENG"), std::nullopt}));
    EXPECT_FALSE(json::toJson(vector.value()).contains("hex"));
}

TEST(ImageDataTest, BadObjectsFail)
{
    // resId has no default, unlike resolverId, so an object without it cannot be read.
    EXPECT_FALSE(
        json::fromJson<ImageData>(QStringLiteral(R"({"type":"%1ImageResource"})").arg(Prefix).toUtf8()).has_value());
    EXPECT_FALSE(json::fromJson<ImageData>(QByteArray(R"({"type":"Other","resId":"x"})")).has_value());
}

TEST(ImageDataTest, BytesAreSignedNumbersAndCompareByContent)
{
    // A PNG file starts with the byte 0x89, which is 137 unsigned and 137 - 256 = -119 as a signed
    // byte. The JSON must carry the signed form.
    const ImageData png = ImageBytes{{-119, 80, 78, 71}};
    EXPECT_TRUE(json::toJson(png).contains(R"("bytes":[-119,80,78,71])"));
    EXPECT_EQ(json::fromJson<ImageData>(json::toJson(png)).value(), png);
    EXPECT_EQ(hashOf(ImageBytes{}), 1);
    EXPECT_EQ(ImageData(ImageBytes{{1, 2}}), ImageData(ImageBytes{{1, 2}}));
    EXPECT_NE(ImageData(ImageBytes{{1, 2}}), ImageData(ImageBytes{{1, 2, 3}}));
    EXPECT_EQ(describe(ImageBytes{{-1, 2}}), QStringLiteral("ImageBytes(bytes=[-1, 2])"));
}

TEST(ImageDataTest, KindsAndTintsDiffer)
{
    // The text is the same, so only the kind tells these two apart.
    EXPECT_NE(ImageData(ImageFromWeb{QStringLiteral("x")}), ImageData(ImageResource{QStringLiteral("x")}));
    EXPECT_NE(ImageData(ImageFromVector{QStringLiteral("ENG"), QStringLiteral("#FF000000")}),
              ImageData(ImageFromVector{QStringLiteral("ENG")}));
    EXPECT_EQ(describe(ImageFromVector{QStringLiteral("ENG")}),
              QStringLiteral("ImageFromVector(vectorName=ENG, hex=null)"));
    EXPECT_EQ(describe(ImageResource{QStringLiteral("splash")}),
              QStringLiteral("ImageResource(resId=splash, resolverId=common)"));
    // 31 * hash("a") + hash("b") = 31 * 97 + 98
    EXPECT_EQ(hashOf(ImageResource{QStringLiteral("a"), QStringLiteral("b")}), 31 * 97 + 98);
}

TEST(ImageDataTest, LocalizedAppendsTheChineseSuffixOnlyForZh)
{
    const ImageResource splash{QStringLiteral("splash")};
    for (const QString& zh : {QStringLiteral("zh"), QStringLiteral("Zh"), QStringLiteral("ZH")}) {
        EXPECT_EQ(splash.localized(zh).resId, QStringLiteral("splash_zh"));
    }
    for (const QString& other : {QStringLiteral("en"), QStringLiteral("cn"), QString()}) {
        EXPECT_EQ(splash.localized(other), splash);
    }
    // The suffix is added without looking for one already there, so a caller must localize a plain
    // id once only.
    EXPECT_EQ(splash.localized(QStringLiteral("zh")).localized(QStringLiteral("zh")).resId,
              QStringLiteral("splash_zh_zh"));
}

} // namespace
