/*
 * Checks the parts of the updater that work on plain values: parsing an appcast, ordering
 * versions, verifying Ed25519 signatures and picking the feed address. The tests call free
 * functions directly, so no network, event loop or files are involved. The parsed items also go
 * into the choice of the newest version, which ties parsing and ordering together.
 */
#include "platform/updater/Appcast.h"
#include "platform/updater/Ed25519.h"
#include "platform/updater/Updater.h"

#include <gtest/gtest.h>

using namespace tanvex::platform::updater;

namespace {

// The first two items are usable and give their version in different places: a child element, then
// an attribute of the enclosure. The last two lack an enclosure or a signature but carry the
// highest versions, 9.0 and 8.0, so letting either through would also change which item is newest.
const QByteArray kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Tanvex</title>
    <item>
      <title>Version 1.2.0</title>
      <sparkle:version>1.2.0</sparkle:version>
      <enclosure url="https://u.example/Tanvex-1.2.0.tar.gz" length="10" type="application/octet-stream"
                 sparkle:edSignature="AAECAw=="/>
    </item>
    <item>
      <title>Version 1.10.0</title>
      <enclosure url="https://u.example/Tanvex-1.10.0.tar.gz" length="20"
                 sparkle:version="1.10.0" sparkle:shortVersionString="1.10" sparkle:edSignature="BAUG"/>
    </item>
    <item><title>No enclosure</title><sparkle:version>9.0</sparkle:version></item>
    <item>
      <enclosure url="https://u.example/unsigned.tar.gz" length="5" sparkle:version="8.0"/>
    </item>
  </channel>
</rss>)";

} // namespace

TEST(Appcast, ReadsSignedEnclosuresOnly)
{
    const auto items = parseAppcast(kFeed);
    ASSERT_TRUE(items.has_value()) << items.error().message.toStdString();
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->at(0).version, QStringLiteral("1.2.0"));
    EXPECT_EQ(items->at(0).url, QUrl(QStringLiteral("https://u.example/Tanvex-1.2.0.tar.gz")));
    EXPECT_EQ(items->at(0).length, 10);
    // The length is given because the first byte is zero and would end a plain C string.
    EXPECT_EQ(items->at(0).edSignature, QByteArray("\x00\x01\x02\x03", 4));
    EXPECT_EQ(items->at(1).version, QStringLiteral("1.10.0"));
    EXPECT_EQ(items->at(1).shortVersionString, QStringLiteral("1.10"));

    // Parts compare as numbers: 10 is above 2, while a text comparison would pick 1.2.0.
    EXPECT_EQ(newestItemAbove(*items, QStringLiteral("1.0.0"))->version, QStringLiteral("1.10.0"));
    // A missing part counts as zero, so 1.10 equals 1.10.0 and nothing is above it.
    EXPECT_FALSE(newestItemAbove(*items, QStringLiteral("1.10")).has_value());
    EXPECT_FALSE(parseAppcast("<rss><channel><item>").has_value());
}

TEST(Appcast, ComparesVersionsPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.0", "1", 0}, Case{"1.0.1", "1.0", 1}, Case{"2", "10", -1},
                          Case{"1.0b", "1.0a", 1}}) {
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected) << c.a << " " << c.b;
    }
}

TEST(Ed25519, AcceptsOnlyTheSignatureOfTheMessageUnderTheKey)
{
    // RFC 8032, test 1 (empty message).
    const QByteArray key = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const QByteArray signature = QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555"
                                                     "fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    EXPECT_TRUE(verifyEd25519(key, QByteArray(), signature));
    EXPECT_FALSE(verifyEd25519(key, QByteArray("x"), signature));
    QByteArray flipped = signature;
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(verifyEd25519(key, QByteArray(), flipped));
    // A key one byte short must be refused, not read past its end.
    EXPECT_FALSE(verifyEd25519(key.left(31), QByteArray(), signature));
    EXPECT_FALSE(verifyEd25519(key, QByteArray(), QByteArray()));
}

TEST(FeedUrl, StripsSurroundingQuotesOrFallsBackToTheDefault)
{
    const QString fallback = QStringLiteral("https://default/macos/appcast.xml");
    EXPECT_EQ(feedUrlFromSetting(QStringLiteral("\"https://h/a.xml\""), fallback), QStringLiteral("https://h/a.xml"));
    EXPECT_EQ(feedUrlFromSetting(QStringLiteral("https://h/a\"b.xml"), fallback), QStringLiteral("https://h/a\"b.xml"));
    // Quotes around nothing give an empty address; only an absent setting gives the fallback.
    EXPECT_EQ(feedUrlFromSetting(QStringLiteral("\"\""), fallback), QString());
    EXPECT_EQ(feedUrlFromSetting(std::nullopt, fallback), fallback);
}
