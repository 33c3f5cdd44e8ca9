/*
 * Checks the text and cipher steps of the server list without network or database. Two
 * parameterised suites run tables of accepted and refused texts through the Base64 and key
 * decoders, and a last test enciphers with the fixture and deciphers with decipherServerList.
 * Inputs are fixed, so each run sees the same bytes.
 */
#include "common/features/servers/repository/ServerListCodec.h"
#include "common/features/servers/repository/tests/ServerListFixture.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::servers {
namespace {

struct Base64Case {
    const char* name;
    QByteArray text;
    // std::nullopt means the text must be refused, while an empty array is a valid result, as for
    // the empty text.
    std::optional<QByteArray> decoded;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case with it when a
// test fails.
void PrintTo(const Base64Case& c, std::ostream* os)
{
    ::tanvex::test::printBytes(c.text, os);
}

class Base64Padded : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Padded, DecodesOnlyStrictPaddedText)
{
    const Result<QByteArray> out = decodeBase64Padded(GetParam().text);
    if (GetParam().decoded) {
        ASSERT_TRUE(out.has_value()) << out.error().message.toStdString();
        EXPECT_EQ(*out, *GetParam().decoded);
    } else {
        EXPECT_FALSE(out.has_value());
    }
}

// Four characters carry three bytes, less one for each pad: YQ== gives one. In +/+/ the values 62,
// 63, 62, 63 join to the bits of fb ff bf, which shows that both special characters are mapped.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Padded,
                         ::testing::Values(Base64Case{"empty", "", QByteArray()},
                                           Base64Case{"full_block", "YWJj", QByteArray("abc")},
                                           Base64Case{"one_pad", "YWI=", QByteArray("ab")},
                                           Base64Case{"two_pads", "YQ==", QByteArray("a")},
                                           Base64Case{"plus_slash", "+/+/", QByteArray::fromHex("fbffbf")},
                                           Base64Case{"missing_padding", "YWI", std::nullopt},
                                           Base64Case{"trailing_line_break", "YWJj\n", std::nullopt},
                                           Base64Case{"inner_blank", "YW Jj", std::nullopt},
                                           Base64Case{"url_alphabet", "-_-_", std::nullopt},
                                           Base64Case{"pad_inside", "YQ==YWJj", std::nullopt},
                                           Base64Case{"three_pads", "Y===", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    QString key;
    bool valid;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.key, os);
}

class ServerListKeyText : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ServerListKeyText, AcceptsExactlyUnpaddedBase64OfSixteenBytes)
{
    const Result<QByteArray> key = decodeServerListKey(GetParam().key);
    EXPECT_EQ(key.has_value(), GetParam().valid);
    if (key) {
        EXPECT_EQ(key->size(), 16);
    }
}

// Sixteen bytes are 128 bits and 22 characters hold 132, so the last four bits must be zero. The
// test key's text ends in w (110000); B is 000001 and sets one of them.
INSTANTIATE_TEST_SUITE_P(Cases, ServerListKeyText,
                         ::testing::Values(KeyCase{"valid", testing::testKeySetting(), true},
                                           KeyCase{"padded", testing::testKeySetting() + QStringLiteral("=="), false},
                                           KeyCase{"too_short", testing::testKeySetting().left(21), false},
                                           KeyCase{"unused_bits_set", testing::testKeySetting().left(21) + u'B', false},
                                           KeyCase{"bad_character", testing::testKeySetting().left(21) + u'*', false},
                                           KeyCase{"non_latin", testing::testKeySetting().left(21) + QChar(0x0410),
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecipherServerList, RoundTripsAndRejectsAWrongKey)
{
    OpenSslCryptoProvider crypto;
    // Not gzipped, because decipherServerList stops before inflating.
    const QByteArray body = testing::encipher("hello list").toBase64();
    const Result<QByteArray> plain = decipherServerList(crypto, body, testing::testKeySetting());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, QByteArray("hello list"));

    // Well formed as a key, sixteen bytes of 0x11, so a failure comes from deciphering and not
    // from reading the key.
    const QString other = QString::fromLatin1(QByteArray(16, '\x11').toBase64(QByteArray::OmitTrailingEquals));
    const Result<QByteArray> wrong = decipherServerList(crypto, body, other);
    // A wrong key fails the padding check (or, rarely, yields garbage that gzip then refuses).
    if (wrong) {
        EXPECT_NE(*wrong, QByteArray("hello list"));
    }
    // Twenty characters decode to 15 bytes, fewer than the 16 of the IV alone.
    EXPECT_FALSE(decipherServerList(crypto, QByteArray(20, 'A').left(20), testing::testKeySetting()).has_value());
}

} // namespace
} // namespace tanvex::common::servers
