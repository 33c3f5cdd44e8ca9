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
    const QRegularExpression form(QStringLiteral("^[A-Z]{2}(-[A-Z]{2,3})?$"));
    std::set<QString> seen;
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_TRUE(form.match(codes[i]).hasMatch()) << codes[i].data();
        EXPECT_TRUE(seen.insert(codes[i]).second) << codes[i].data();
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

INSTANTIATE_TEST_SUITE_P(NotCodes, CountryFlagVectorNullTest,
                         ::testing::Values(NoFlagCase{"GBSCT"}, NoFlagCase{"GB_SCT"}, NoFlagCase{"GB SCT"},
                                           NoFlagCase{" GB"}, NoFlagCase{"GB "}, NoFlagCase{""}, NoFlagCase{"AQ"},
                                           NoFlagCase{"BQ"}, NoFlagCase{"EH"}, NoFlagCase{"UK"}, NoFlagCase{"XX"},
                                           NoFlagCase{"USA"}, NoFlagCase{"Germany"}, NoFlagCase{"G"}, NoFlagCase{"GB-"},
                                           NoFlagCase{"Ｇｂ"}));

TEST(CountryFlagVectorTest, TheSameImageInEveryLetterCase)
{
    for (const char* text : {"gb", "Gb", "gB", "GB"}) {
        EXPECT_EQ(countryFlagVector(QString::fromLatin1(text)), &flagVectorGb()) << text;
    }
    EXPECT_EQ(countryFlagVector(QStringLiteral("cn"))->name, QStringLiteral("Cn"));
}

TEST(CountryFlagVectorTest, UpperCasesTheSameInEveryLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(countryFlagVector(QStringLiteral("de")), &flagVectorDe());
    QLocale::setDefault(before);
}

} // namespace
