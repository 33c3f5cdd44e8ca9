/*
 * Checks the list of flag codes and the lookup from a code to its image. The list must be
 * complete, ordered and free of duplicates; the lookup must ignore letter case, work alike in
 * every locale and answer null for text that is no code. Images are compared by address, so the
 * tests also prove that a repeated lookup yields the same object and that no two codes share one.
 */
#include "common/flags/CountryFlagVector.h"
#include "common/flags/FlagVectors.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace tanvex::common::flags;

namespace {

TEST(CountryFlagCodesTest, Holds254DistinctCodesInAscendingOrder)
{
    const auto codes = countryFlagCodes();
    ASSERT_EQ(codes.size(), 254u);
    // Two capitals, then optionally a hyphen and two or three more, as in "US-CA" and "GB-ENG".
    const QRegularExpression form(QStringLiteral("^[A-Z]{2}(-[A-Z]{2,3})?$"));
    std::set<QString> seen;
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_TRUE(form.match(codes[i]).hasMatch()) << codes[i].data();
        EXPECT_TRUE(seen.insert(codes[i]).second) << codes[i].data();
        // Strictly less also rules out equal neighbours. A code sorts before its own extensions:
        // "GB" comes before "GB-ENG", which comes before "GD".
        if (i > 0) {
            EXPECT_LT(QString(codes[i - 1]), QString(codes[i]));
        }
    }
    for (const char* absent : {"AQ", "BQ", "EH"}) {
        EXPECT_EQ(seen.count(QString::fromLatin1(absent)), 0u) << absent;
    }
    for (const char* added : {"EU", "XK", "GB-ENG", "GB-NIR", "GB-SCT", "GB-WLS", "GB-ZET", "US-CA"}) {
        EXPECT_EQ(seen.count(QString::fromLatin1(added)), 1u) << added;
    }
}

struct NoFlagCase {
    const char* text;
};
void PrintTo(const NoFlagCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CountryFlagVectorNullTest : public ::testing::TestWithParam<NoFlagCase> {};

TEST_P(CountryFlagVectorNullTest, GivesNoImage)
{
    EXPECT_EQ(countryFlagVector(QString::fromUtf8(GetParam().text)), nullptr);
}

// Near misses of real codes: the hyphen missing or replaced, blanks around the code, a trailing
// hyphen, a country name. The lookup neither trims nor repairs its input. The last entry uses
// full-width letters, which stay full-width when upper-cased and so never match.
INSTANTIATE_TEST_SUITE_P(NotCodes, CountryFlagVectorNullTest,
                         ::testing::Values(NoFlagCase{"GBSCT"}, NoFlagCase{"GB_SCT"}, NoFlagCase{"GB SCT"},
                                           NoFlagCase{" GB"}, NoFlagCase{"GB "}, NoFlagCase{""}, NoFlagCase{"AQ"},
                                           NoFlagCase{"BQ"}, NoFlagCase{"EH"}, NoFlagCase{"UK"}, NoFlagCase{"XX"},
                                           NoFlagCase{"USA"}, NoFlagCase{"Germany"}, NoFlagCase{"G"}, NoFlagCase{"GB-"},
                                           NoFlagCase{"Ｇｂ"}));

TEST(CountryFlagVectorTest, TheSameImageInEveryLetterCase)
{
    struct Case {
        const char* text;
        // A reference, so that &c.image below is the address of the accessor's own image and not
        // of a copy.
        const FlagImage& image;
    };
    for (const Case& c : {Case{"ad", flagVectorAd()}, Case{"Ad", flagVectorAd()}, Case{"AD", flagVectorAd()},
                          Case{"gb-sct", flagVectorGbSct()}, Case{"Gb-Sct", flagVectorGbSct()},
                          Case{"GB-SCT", flagVectorGbSct()}, Case{"gb", flagVectorGb()}, Case{"GB", flagVectorGb()},
                          Case{"gb-wls", flagVectorGbWls()}, Case{"io", flagVectorIo()}}) {
        EXPECT_EQ(countryFlagVector(QString::fromUtf8(c.text)), &c.image) << c.text;
    }
    EXPECT_EQ(countryFlagVector(QStringLiteral("ad"))->name, QStringLiteral("Ad"));
    EXPECT_EQ(countryFlagVector(QStringLiteral("gb-sct"))->name, QStringLiteral("GbSct"));
}

TEST(CountryFlagVectorTest, UpperCasesByTheFullMappingInEveryLocale)
{
    // A default-constructed QLocale takes the current default, which is put back below; EXPECT
    // macros do not leave the test, so the restoring line is reached even when the check before it
    // fails.
    const QLocale before;
    // Turkish rules would make the i of "id" a dotted capital; the lookup's mapping is the same in
    // every locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(countryFlagVector(QStringLiteral("id")), &flagVectorId());
    QLocale::setDefault(before);
    EXPECT_EQ(countryFlagVector(QStringLiteral("id")), &flagVectorId());
    // The dotless i upper-cases to I; the ligature fi to the two letters FI; the sharp s to SS.
    EXPECT_EQ(countryFlagVector(QString::fromUtf8("\u0131d")), &flagVectorId());
    EXPECT_EQ(countryFlagVector(QString::fromUtf8("\uFB01")), &flagVectorFi());
    EXPECT_EQ(QString::fromUtf8("\u00DF").toUpper(), QStringLiteral("SS"));
    EXPECT_EQ(countryFlagVector(QString::fromUtf8("\u00DF")), countryFlagVector(QStringLiteral("SS")));
}

// The image name of a code: each part of it in PascalCase, the hyphen dropped.
QString nameOf(QLatin1StringView code)
{
    QString name;
    for (const QString& part : QString(code).split(u'-')) {
        // "GB-SCT" is split into "GB" and "SCT", giving "Gb" + "Sct" = "GbSct".
        name += part.left(1) + part.mid(1).toLower();
    }
    return name;
}

TEST(CountryFlagVectorTest, EveryCodeGivesAnImageOfItsOwnNamedByTheRule)
{
    std::set<const FlagImage*> images;
    for (QLatin1StringView code : countryFlagCodes()) {
        const FlagImage* image = countryFlagVector(code);
        ASSERT_NE(image, nullptr) << code.data();
        EXPECT_EQ(image->name, nameOf(code)) << code.data();
        // insert reports false when the address is already in the set, which means an earlier code
        // gave the same image.
        EXPECT_TRUE(images.insert(image).second) << code.data() << " shares its image";
        EXPECT_EQ(countryFlagVector(QString(code).toLower()), image) << code.data();
        // Puts the hyphen back after the second letter to get a mixed-case code: "GbSct" becomes
        // "Gb-Sct". For a two-letter code the inserted text is empty and "Ad" stays as it is.
        EXPECT_EQ(countryFlagVector(nameOf(code).insert(2, code.size() > 2 ? u"-" : u"")), image) << code.data();
    }
    EXPECT_EQ(images.size(), 254u);
}

} // namespace
