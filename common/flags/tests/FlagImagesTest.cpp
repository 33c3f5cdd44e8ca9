/*
 * Checks a table of country and region flags from AD to IO against their expected structure. Each
 * row of the table feeds three parameterised tests. One turns the image into a short text of
 * layers and groups and compares it with the row, one checks the bottom layer they share, and one
 * checks that looking a flag up by code leads to the same object as its accessor. The tests only
 * read the flags and keep no state between them, so they can run in any order.
 */
#include "common/flags/CountryFlagVector.h"
#include "common/flags/FlagVectors.h"
#include "common/flags/image/PathBox.h"

#include <gtest/gtest.h>

using namespace tanvex::common::flags;

namespace {

using Accessor = const FlagImage& (*)();

// Every flag drawn here: its code, accessor and image name, and its content bottom to top: L a
// layer outside any group, (L...) a group and its layers.
struct Member {
    // Looked up as written and in lower case, so it must be the exact upper-case code, hyphen
    // included.
    const char* code;
    // Returns a reference, which lets the lookup test compare addresses.
    Accessor accessor;
    // Also serves as the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores. That is why GB-ENG has "GbEng" here.
    const char* name;
    const char* content;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Member. Without it a failure would show the raw bytes of the struct.
void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.code;
}

// A change to a flag's layers or grouping needs its text changed here too. "LLLL(L)(L)(L)" for AG
// reads as four loose layers, then three groups of one layer each.
const Member Members[] = {
    {"AD", flagVectorAd, "Ad", "LLLLLLL"},
    {"AE", flagVectorAe, "Ae", "LLLLL"},
    {"AF", flagVectorAf, "Af", "LLLLLL"},
    {"AG", flagVectorAg, "Ag", "LLLL(L)(L)(L)"},
    {"AI", flagVectorAi, "Ai", "LLLLLLLL(L)(L)"},
    {"AL", flagVectorAl, "Al", "LLL"},
    {"AM", flagVectorAm, "Am", "LLLL"},
    {"AO", flagVectorAo, "Ao", "LLLLL"},
    {"AR", flagVectorAr, "Ar", "LLLLLL"},
    {"AS", flagVectorAs, "As", "LLLLLLLL"},
    {"AT", flagVectorAt, "At", "LLLL"},
    {"AU", flagVectorAu, "Au", "LLLLLLLLLLLL"},
    {"AW", flagVectorAw, "Aw", "LLLLLL"},
    {"AX", flagVectorAx, "Ax", "LLLL"},
    {"AZ", flagVectorAz, "Az", "LLLLL"},
    {"BA", flagVectorBa, "Ba", "LLLLLLLL"},
    {"BB", flagVectorBb, "Bb", "LLLLLL"},
    {"BD", flagVectorBd, "Bd", "LLL"},
    {"BE", flagVectorBe, "Be", "LLLL"},
    {"BF", flagVectorBf, "Bf", "LLLL"},
    {"BG", flagVectorBg, "Bg", "LLLL"},
    {"BH", flagVectorBh, "Bh", "LLL"},
    {"BI", flagVectorBi, "Bi", "LLLLLL"},
    {"BJ", flagVectorBj, "Bj", "LLLL"},
    {"BL", flagVectorBl, "Bl", "LL(L)(L)(L)(LLL)"},
    {"BM", flagVectorBm, "Bm", "LLLLLLLL(L)(L)(L)"},
    {"BN", flagVectorBn, "Bn", "LLLL"},
    {"BO", flagVectorBo, "Bo", "LLLL"},
    {"BR", flagVectorBr, "Br", "LLLL(L)"},
    {"BS", flagVectorBs, "Bs", "LLLLL"},
    {"BT", flagVectorBt, "Bt", "LLL"},
    {"BV", flagVectorBv, "Bv", "LLLL"},
    {"BW", flagVectorBw, "Bw", "LLLLL"},
    {"BY", flagVectorBy, "By", "LLLLLL"},
    {"BZ", flagVectorBz, "Bz", "LLLLLL"},
    {"CA", flagVectorCa, "Ca", "LLLLL"},
    {"CC", flagVectorCc, "Cc", "LLLLLLLLL"},
    {"CD", flagVectorCd, "Cd", "LLLLL"},
    {"CF", flagVectorCf, "Cf", "LLLLLLL"},
    {"CG", flagVectorCg, "Cg", "LLLL"},
    {"CH", flagVectorCh, "Ch", "LLL"},
    {"CI", flagVectorCi, "Ci", "LLLL"},
    {"CK", flagVectorCk, "Ck", "LLLLLLL"},
    {"CL", flagVectorCl, "Cl", "LLLLL"},
    {"CM", flagVectorCm, "Cm", "LLLLLL"},
    {"CN", flagVectorCn, "Cn", "LLLL"},
    {"CO", flagVectorCo, "Co", "LLLL"},
    {"CR", flagVectorCr, "Cr", "LLLLL"},
    {"CU", flagVectorCu, "Cu", "LLLLLLLL"},
    {"CV", flagVectorCv, "Cv", "LLLLLL"},
    {"CW", flagVectorCw, "Cw", "LLLLL"},
    {"CX", flagVectorCx, "Cx", "LLLLLLLLLL"},
    {"CY", flagVectorCy, "Cy", "LLLL"},
    {"CZ", flagVectorCz, "Cz", "LLLL"},
    {"DE", flagVectorDe, "De", "LLLL"},
    {"DJ", flagVectorDj, "Dj", "LLLLL"},
    {"DK", flagVectorDk, "Dk", "LLL"},
    {"DM", flagVectorDm, "Dm", "LLLLLLLLL"},
    {"DO", flagVectorDo, "Do", "LLLLLLLLL"},
    {"DZ", flagVectorDz, "Dz", "LLLLL"},
    {"EC", flagVectorEc, "Ec", "LLLLLLL"},
    {"EE", flagVectorEe, "Ee", "LLLL"},
    {"EG", flagVectorEg, "Eg", "LLLLLL"},
    {"ER", flagVectorEr, "Er", "LLLLLLLLLLLL"},
    {"ES", flagVectorEs, "Es", "LLLLLLLLLL"},
    {"ET", flagVectorEt, "Et", "LLLLLL"},
    {"EU", flagVectorEu, "Eu", "LLL"},
    {"FI", flagVectorFi, "Fi", "LL"},
    {"FJ", flagVectorFj, "Fj", "LLLL(L)(LLLLL)"},
    {"FK", flagVectorFk, "Fk", "LLL(L)(L)(L)(L)(L)(LLLLL)"},
    {"FM", flagVectorFm, "Fm", "LLL"},
    {"FO", flagVectorFo, "Fo", "LLL"},
    {"FR", flagVectorFr, "Fr", "LLLL"},
    {"GA", flagVectorGa, "Ga", "LLLL"},
    {"GB", flagVectorGb, "Gb", "LLLLLLLL"},
    {"GB-ENG", flagVectorGbEng, "GbEng", "LL"},
    {"GB-NIR", flagVectorGbNir, "GbNir", "LLLLLL(L)(L)(L)"},
    {"GB-SCT", flagVectorGbSct, "GbSct", "LLL"},
    {"GB-WLS", flagVectorGbWls, "GbWls", "LLLL"},
    {"GB-ZET", flagVectorGbZet, "GbZet", "LLL"},
    {"GD", flagVectorGd, "Gd", "LLL(L)(L)(L)(L)"},
    {"GE", flagVectorGe, "Ge", "LLLLLL"},
    {"GF", flagVectorGf, "Gf", "LLLL"},
    {"GG", flagVectorGg, "Gg", "LLL"},
    {"GH", flagVectorGh, "Gh", "LLLLL"},
    {"GI", flagVectorGi, "Gi", "LLLLLL"},
    {"GL", flagVectorGl, "Gl", "LLLLL"},
    {"GM", flagVectorGm, "Gm", "LLLLL"},
    {"GN", flagVectorGn, "Gn", "LLLL"},
    {"GP", flagVectorGp, "Gp", "LLLLLLLL"},
    {"GQ", flagVectorGq, "Gq", "LLLLLL"},
    {"GR", flagVectorGr, "Gr", "LL"},
    {"GS", flagVectorGs, "Gs", "LLLLLLL(LL)(LLLLLLLLLLLLL)(L)(L)(L)(L)"},
    {"GT", flagVectorGt, "Gt", "LLLLLL"},
    {"GU", flagVectorGu, "Gu", "LLLLL(L)(L)(L)(LLL)"},
    {"GW", flagVectorGw, "Gw", "LLLLL"},
    {"GY", flagVectorGy, "Gy", "LLLLLL"},
    {"HK", flagVectorHk, "Hk", "LLL"},
    {"HM", flagVectorHm, "Hm", "LLLLLLLLLLLL"},
    {"HN", flagVectorHn, "Hn", "LLLLLLLLL"},
    {"HR", flagVectorHr, "Hr", "LLLLLLL"},
    {"HT", flagVectorHt, "Ht", "LLLL(LL)(L)(LL)(L)"},
    {"HU", flagVectorHu, "Hu", "LLLL"},
    {"ID", flagVectorId, "Id", "LLL"},
    {"IE", flagVectorIe, "Ie", "LLLL"},
    {"IL", flagVectorIl, "Il", "LLLLLL"},
    {"IM", flagVectorIm, "Im", "LLLL"},
    {"IN", flagVectorIn, "In", "LLLLLLL"},
    {"IO", flagVectorIo, "Io", "LLLLLLL"},
};

// Walks the top-level nodes in drawing order and writes them in the notation of Member::content.
// Two layers, three groups of one and a group of three give "LL(L)(L)(L)(LLL)", as for BL. An
// empty group would still appear, as "()".
std::string contentOf(const FlagImage& image)
{
    std::string text;
    for (const FlagNode& node : image.content) {
        if (std::holds_alternative<FlagLayer>(node)) {
            text += 'L';
        } else {
            // A node that is not a layer must be a group; std::get throws for any other
            // alternative.
            text += '(' + std::string(std::get<FlagGroup>(node).layers.size(), 'L') + ')';
        }
    }
    return text;
}

class FlagMemberTest : public ::testing::TestWithParam<Member> {};

TEST_P(FlagMemberTest, HasItsNameFrameAndLayers)
{
    // The checks below are all EXPECT, so one run reports every property that differs.
    const FlagImage& image = GetParam().accessor();
    EXPECT_EQ(image.name.toStdString(), GetParam().name);
    EXPECT_EQ(image.defaultSize, QSizeF(21, 15));
    EXPECT_EQ(image.viewport, QSizeF(21, 15));
    EXPECT_FALSE(image.autoMirror);
    EXPECT_EQ(contentOf(image), GetParam().content);
}

TEST_P(FlagMemberTest, BeginsWithTheBaseLayer)
{
    const auto layers = GetParam().accessor().layers();
    // Has to be an ASSERT: calling front() on an empty list is undefined, so the test must stop
    // here.
    ASSERT_FALSE(layers.empty());
    const FlagLayer& base = *layers.front();
    // A rectangle over the whole 21 by 15 viewport.
    EXPECT_EQ(pathDataText(base.path), QStringLiteral("M0 0 h21 v15 h-21 Z"));
    EXPECT_EQ(base.fillRule, FillRule::EvenOdd);
    // The gradient runs straight down the middle, x 10.5 being half of 21, from white at the top
    // to a light grey at y 15.
    EXPECT_EQ(base.fill, FlagBrush(LinearGradientBrush{{{0, 0xFFFFFFFF}, {1, 0xFFF0F0F0}}, {10.5f, 0}, {10.5f, 15}}));
    EXPECT_EQ(base.fillAlpha, 1.0f);
}

TEST_P(FlagMemberTest, IsBuiltOnceAndFoundByItsCodeInAnyCase)
{
    const FlagImage& image = GetParam().accessor();
    const QString code = QString::fromLatin1(GetParam().code);
    // Compares addresses, not contents: an equal copy built for the lookup would fail.
    EXPECT_EQ(countryFlagVector(code), &image);
    EXPECT_EQ(countryFlagVector(code.toLower()), &image);
}

// The generator names each test after the image instead of its index, so adding a row does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Flags, FlagMemberTest, ::testing::ValuesIn(Members),
                         [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

} // namespace
