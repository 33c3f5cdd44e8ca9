/*
 * Exercises the app utilities from outside: filling text templates, inflating gzip under an output
 * limit, drawing QR codes, naming countries, decoding images and handing clipboard and save
 * requests to the device layer. A shared fixture builds the utilities on a recording device and a
 * virtual clock; runTest drives a coroutine on that clock and returns its result. The gzip tests
 * make their own input with zlib. The QR test works backwards, from PNG pixels to modules, and
 * compares these with the standard's format word and with libqrencode's own symbol.
 */
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/core/utils/Gzip.h"
#include "common/core/utils/StringUtils.h"
#include "common/core/utils/tests/GzipBomb.h"
#include "tests/support/CaseText.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <qrencode.h>
#include <zlib.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;

namespace {

// Stands in for the platform: it keeps what it is given, so a test can tell which call arrived and
// with what.
class RecordingDeviceUtils final : public DeviceUtils {
public:
    QString deviceModel() const override { return {}; }
    QString deviceOSVersion() const override { return {}; }
    void copyText(const QString& text) override { copied.push_back(text); }
    void copySecret(const QString& text) override { secrets.push_back(text); }
    // The parameters are taken by value, so they live in the coroutine frame and stay valid
    // whenever the body runs.
    Task<bool> saveImage(QString name, QByteArray bitmap) override
    {
        saved.emplace_back(name, bitmap);
        co_return true;
    }
    std::vector<QString> copied;
    std::vector<QString> secrets;
    std::vector<std::pair<QString, QByteArray>> saved;
};

// Packs data as one complete gzip member. Empty data still gives a header, an empty deflate stream
// and a trailer.
QByteArray gzip(const QByteArray& data)
{
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, which lets the single deflate call below finish with
    // Z_STREAM_END instead of running out of room.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // Cuts off the unused tail; left in place, its zero bytes would follow the gzip trailer as
    // stray input.
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

class AppUtilsTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    // Must stay above utils: members are built in declaration order, and utils is constructed from
    // this pointer.
    std::shared_ptr<RecordingDeviceUtils> device = std::make_shared<RecordingDeviceUtils>();
    AppUtilsImpl utils{device};
};

struct TemplateCase {
    const char* name;
    const char* templ;
    QVariantList args;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the template for a failing case
// instead of the struct's raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.templ, os);
}

class StringFormattedTest : public AppUtilsTest, public ::testing::WithParamInterface<TemplateCase> {};

// Placeholders take arguments in turn, or by number as in "%2$@". Conversions that stay literal
// use none up: in "%d %n %x %1$d %s" the one argument still reaches "%s". A placeholder without an
// argument is left as written, and inserted text is not scanned again, so the argument "%@ %%"
// comes out unchanged.
TEST_P(StringFormattedTest, FillsTextPlaceholdersOnly)
{
    EXPECT_EQ(utils.stringFormattedWithArgs(QString::fromUtf8(GetParam().templ), GetParam().args),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Templates, StringFormattedTest,
    ::testing::Values(TemplateCase{"PercentS", "We sent the code to %s", {"12345"}, "We sent the code to 12345"},
                      TemplateCase{"PercentAt", "We sent the code to %@", {"12345"}, "We sent the code to 12345"},
                      TemplateCase{"NumberArgument", "%s/5 devices", {3}, "3/5 devices"},
                      TemplateCase{"Positional", "%2$@ then %1$@", {"a", "b"}, "b then a"},
                      TemplateCase{"EscapedPercent", "100%% sure", {}, "100% sure"},
                      // The raw rewrite does not look at a preceding "%": "%%s" becomes "%%@", i.e. "%@".
                      TemplateCase{"PercentSAfterEscape", "50%%s", {"x"}, "50%@"},
                      TemplateCase{"OtherConversionsStayLiteral", "%d %n %x %1$d %s", {"a"}, "%d %n %x %1$d a"},
                      TemplateCase{"MissingArgumentStays", "%@ and %@", {"only"}, "only and %@"},
                      TemplateCase{"PositionOutOfRangeStays", "%3$@", {"a"}, "%3$@"},
                      TemplateCase{"ArgumentTextIsNotReinterpreted", "%@!", {"%@ %%"}, "%@ %%!"},
                      TemplateCase{"Unicode", "已发送到 %s", {"电话"}, "已发送到 电话"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppUtilsTest, UnzipInflatesGzipOffTheMainThreadAndRefusesGarbage)
{
    const QByteArray text = QByteArray("server list ").repeated(1000);
    EXPECT_EQ(runTest(*clock, utils.unzip(gzip(text))), text);
    // Packed emptiness is a valid result, an empty array; the empty input three lines below holds
    // no gzip member and gives no value.
    EXPECT_EQ(runTest(*clock, utils.unzip(gzip(QByteArray()))), QByteArray());
    // Two members back to back are one valid gzip file, so inflating must go on after the end of
    // the first.
    EXPECT_EQ(runTest(*clock, utils.unzip(gzip("a") + gzip("b"))), QByteArray("ab"));
    EXPECT_EQ(runTest(*clock, utils.unzip(QByteArray("not gzip at all"))), std::nullopt);
    EXPECT_EQ(runTest(*clock, utils.unzip(QByteArray())), std::nullopt);
    QByteArray truncated = gzip(text);
    // Ten bytes take away the 8-byte trailer, with its checksum and length, and the last two bytes
    // of the deflate data.
    truncated.chop(10);
    EXPECT_EQ(runTest(*clock, utils.unzip(truncated)), std::nullopt);
    QByteArray corrupt = gzip(text);
    // XOR with a nonzero value is certain to change the byte, so either the deflate data no longer
    // parses or the checksum disagrees.
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5a);
    EXPECT_EQ(gunzip(corrupt, kMaxUnzippedBytes), std::nullopt);
}

TEST(GunzipTest, StopsAtTheOutputLimit)
{
    using utils::testing::gzipOfZeros;
    EXPECT_EQ(gunzip(gzipOfZeros(100000), 100000), QByteArray(100000, '\0'));
    // The limit is inclusive: 100000 bytes pass above, one more is refused outright instead of
    // being cut to size.
    EXPECT_EQ(gunzip(gzipOfZeros(100001), 100000), std::nullopt);
    EXPECT_EQ(gunzip(gzip("a") + gzipOfZeros(100000), 100000), std::nullopt) << "the limit counts every member";
    EXPECT_EQ(gunzip(gzip(QByteArray()), 0), QByteArray());
}

TEST_F(AppUtilsTest, UnzipRefusesDataThatInflatesPastItsLimit)
{
    // About 64 KiB of gzip that inflates to one byte more than the limit.
    const QByteArray bomb = utils::testing::gzipOfZeros(kMaxUnzippedBytes + 1);
    // Shows the input itself is small, so the refusal below comes from the size of the output.
    ASSERT_LT(bomb.size(), 200 * 1024);
    EXPECT_EQ(runTest(*clock, utils.unzip(bomb)), std::nullopt);
}

// Format information of a symbol: the 15-bit word for (level, mask) after masking.
int formatWord(int levelBits, int mask)
{
    // Two level bits above three mask bits: level H (0b10) with mask 0 gives 16.
    const int data = (levelBits << 3) | mask;
    int rem = data << 10;
    // Polynomial division by the generator 0x537. Each step clears one of bits 14 to 10, so what
    // remains fits the ten low bits freed by the shift. For data 16 the remainder is 0x29B.
    for (int bit = 14; bit >= 10; --bit) {
        if (rem & (1 << bit)) {
            rem ^= 0x537 << (bit - 10);
        }
    }
    // Joins data and remainder, then applies the standard's fixed mask. For level H and mask 0:
    // 0x4000 | 0x29B = 0x429B, and XOR 0x5412 gives 0x1689.
    return ((data << 10) | rem) ^ 0x5412;
}

TEST_F(AppUtilsTest, QrCodeIsALevelHSymbolOfTheUtf8TextAtSixPixelsPerModule)
{
    // The non-ASCII character makes the encoding matter: other bytes than UTF-8 would give a
    // different symbol.
    const QString link = QStringLiteral("https://tanvex.example/invite?code=ABC123&名=1");
    const auto png = runTest(*clock, utils.qrCodeBytes(link));
    ASSERT_TRUE(png.has_value());
    const QImage image = QImage::fromData(*png, "PNG");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), image.height());
    ASSERT_EQ(image.width() % 6, 0);

    // Read the module matrix from the centre of each 6 x 6 block.
    const int modules = image.width() / 6;
    const int border = AppUtilsImpl::kQuietZoneModules;
    const int size = modules - 2 * border;
    // Offset 3 lands inside the block, away from its edges.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x * 6 + 3, y * 6 + 3)) < 128; };
    for (int i = 0; i < modules; ++i) {
        EXPECT_FALSE(dark(i, 0));
        EXPECT_FALSE(dark(0, i));
    }
    auto module = [&](int x, int y) { return dark(x + border, y + border); };
    // Compares each pixel of the symbol's top-left 36 x 36 with its block's first pixel; x = 14 is
    // held against 12. Smoothed scaling would show up here, as this corner of the finder pattern
    // has both colours.
    for (int y = 0; y < 6 * 6; ++y) {
        for (int x = 0; x < 6 * 6; ++x) {
            ASSERT_EQ(image.pixelColor(border * 6 + x, border * 6 + y),
                      image.pixelColor(border * 6 + (x / 6) * 6, border * 6 + (y / 6) * 6))
                << "each module is one 6 x 6 block";
        }
    }

    // The format information (both copies) says error-correction level H (indicator 10).
    int first = 0;
    int second = 0;
    // Bits 0 to 7. The first copy runs down column 8 and skips row 6, which belongs to the timing
    // pattern; the second runs along row 8 from the right edge inwards.
    for (int i = 0; i < 8; ++i) {
        first |= int(module(8, i < 6 ? i : i + 1)) << i;
        second |= int(module(size - 1 - i, 8)) << i;
    }
    // Bits 8 to 14. The first copy goes left along row 8, skipping column 6; the second goes down
    // column 8 from size - 7, just below the module that is dark in every symbol.
    for (int i = 0; i < 7; ++i) {
        first |= int(module(i == 0 ? 7 : 6 - i, 8)) << (i + 8);
        second |= int(module(8, size - 7 + i)) << (i + 8);
    }
    EXPECT_EQ(first, second);
    bool levelH = false;
    // The encoder chooses the mask, so any of the eight words for level H will do.
    for (int mask = 0; mask < 8; ++mask) {
        levelH = levelH || first == formatWord(0b10, mask);
    }
    EXPECT_TRUE(levelH) << std::hex << first;

    // And the modules are the symbol of the text's UTF-8 bytes.
    const QByteArray utf8 = link.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits.
    QRcode* code =
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_H);
    ASSERT_NE(code, nullptr);
    ASSERT_EQ(code->width, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The lowest bit of each byte is the module's colour; the higher bits are flags about
            // its role.
            EXPECT_EQ(module(x, y), bool(code->data[y * size + x] & 1)) << x << "," << y;
        }
    }
    QRcode_free(code);
}

TEST_F(AppUtilsTest, QrCodeIsMadeOffTheMainThreadWhileTheCallerWaits)
{
    // The outer optional tells whether the coroutine has finished, the inner one whether a code
    // was made.
    std::optional<std::optional<QByteArray>> png;
    CoroutineScope scope = CoroutineScope::create(true);
    scope.launch([&]() -> Task<void> { png = co_await utils.qrCodeBytes(QStringLiteral("https://t.me/TanvexVPN")); });
    EXPECT_FALSE(png.has_value()) << "the main thread goes on while the code is made";
    EXPECT_EQ(backgroundWorkInFlight(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return png.has_value(); }));
    EXPECT_TRUE(png->has_value());
    EXPECT_EQ(backgroundWorkInFlight(), 0);
}

// The largest symbol holds 1273 bytes at level H and 2953 at the lowest level, so 4000 fit
// nowhere.
TEST_F(AppUtilsTest, QrCodeOfTextTooLongForAnySymbolIsNone)
{
    EXPECT_EQ(runTest(*clock, utils.qrCodeBytes(QString(4000, QLatin1Char('x')))), std::nullopt);
}

TEST_F(AppUtilsTest, CountryNamesPerLocale)
{
    EXPECT_EQ(utils.countryNameForLocale(QStringLiteral("en"), QStringLiteral("CN")), QStringLiteral("China"));
    EXPECT_EQ(utils.countryNameForLocale(QStringLiteral("zh"), QStringLiteral("CN")), QStringLiteral("中国"));
    EXPECT_EQ(utils.countryNameForLocale(QStringLiteral("en"), QStringLiteral("gb")), QStringLiteral("United Kingdom"));
    // Well formed but no country's code, so the caller gets no value instead of the code echoed
    // back.
    EXPECT_EQ(utils.countryNameForLocale(QStringLiteral("en"), QStringLiteral("QZ")), std::nullopt);
    EXPECT_EQ(utils.countryNameForLocale(QStringLiteral("en"), QStringLiteral("not a code")), std::nullopt);
}

TEST_F(AppUtilsTest, BitmapsDecodeAndGarbageFails)
{
    // Unequal sides would reveal a swapped width and height.
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const auto decoded = utils.bitmapFrom(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->size(), QSize(3, 2));
    EXPECT_FALSE(utils.bitmapFrom(QByteArray("garbage")).has_value());
}

// Plain text and secrets must arrive through separate device calls; a secret sent through copyText
// would appear in the wrong list.
TEST_F(AppUtilsTest, ClipboardAndSavingGoToTheDeviceUtilities)
{
    utils.copyText(QStringLiteral("invite"));
    utils.copySecret(QStringLiteral("pass-7261"));
    EXPECT_TRUE(runTest(*clock, utils.saveImage(QStringLiteral("qr"), QByteArray("png"))));
    EXPECT_EQ(device->copied, std::vector<QString>{"invite"});
    EXPECT_EQ(device->secrets, std::vector<QString>{"pass-7261"});
    ASSERT_EQ(device->saved.size(), 1u);
    EXPECT_EQ(device->saved.front().second, QByteArray("png"));
}

} // namespace
