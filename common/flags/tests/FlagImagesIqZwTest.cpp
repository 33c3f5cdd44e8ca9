// The flags IQ to ZW: their names, frames and structure, the layers that depart from the
// defaults, the layers several flags share, the outlines made from others, and the lookup's case
// mapping.
#include "common/flags/CountryFlagVector.h"
#include "common/flags/FlagVectors.h"
#include "common/flags/image/FlagRenderer.h"
#include "common/flags/image/PathBox.h"
#include "common/flags/image/PathGeometry.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tanvex::common::flags;

namespace {

using Accessor = const FlagImage& (*)();

// Every flag IQ to ZW: its code, accessor and image name, and its content bottom to top as its
// description lists it: L a layer outside any group, (L...) a group and its layers.
struct Member {
    const char* code;
    // A function pointer, not an image, so building the table calls no accessor; the calls happen
    // inside the tests.
    Accessor accessor;
    const char* name;
    // Layer numbers elsewhere in these tests count the L's from left to right and ignore the
    // brackets: in "LL(LL)" layer 4 is the second layer of the group.
    const char* content;
};
// GoogleTest finds this overload by the argument's type and uses it to show the parameter in
// failure messages; without it the row would be printed as raw bytes.
void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.code;
}

// This table drives the parameterised tests and also the loops over alphas, strokes and fill
// rules, so a new flag of this range needs a row here to be covered by them. The content string
// has to change whenever a layer or group is added or removed, and the layer numbers in the tables
// below shift with it.
const Member Members[] = {
    {"IQ", flagVectorIq, "Iq", "LLLLLLLLL"},
    {"IR", flagVectorIr, "Ir", "LLLLLLL"},
    {"IS", flagVectorIs, "Is", "LLLL"},
    {"IT", flagVectorIt, "It", "LLLL"},
    {"JE", flagVectorJe, "Je", "LLLL"},
    {"JM", flagVectorJm, "Jm", "LLLLL"},
    {"JO", flagVectorJo, "Jo", "LLLLLL"},
    {"JP", flagVectorJp, "Jp", "LL"},
    {"KE", flagVectorKe, "Ke", "LLLLLL(L)(L)(L)"},
    {"KG", flagVectorKg, "Kg", "LLLL"},
    {"KH", flagVectorKh, "Kh", "LLLLL"},
    {"KI", flagVectorKi, "Ki", "LLLLLLL"},
    {"KM", flagVectorKm, "Km", "LLLLLLL"},
    {"KN", flagVectorKn, "Kn", "LLLLLLL"},
    {"KP", flagVectorKp, "Kp", "LLLLLL"},
    {"KR", flagVectorKr, "Kr", "LL(LL)"},
    {"KW", flagVectorKw, "Kw", "LLLLL"},
    {"KY", flagVectorKy, "Ky", "LLLLLLLL(L)(L)"},
    {"KZ", flagVectorKz, "Kz", "LLLLL"},
    {"LA", flagVectorLa, "La", "LLLLL"},
    {"LB", flagVectorLb, "Lb", "LLLLL"},
    {"LC", flagVectorLc, "Lc", "LLLLL"},
    {"LI", flagVectorLi, "Li", "LLL"},
    {"LK", flagVectorLk, "Lk", "LLLLLLL"},
    {"LR", flagVectorLr, "Lr", "LLLLL"},
    {"LS", flagVectorLs, "Ls", "LLLLLL"},
    {"LT", flagVectorLt, "Lt", "LLLL"},
    {"LU", flagVectorLu, "Lu", "LLLL"},
    {"LV", flagVectorLv, "Lv", "LLLL"},
    {"LY", flagVectorLy, "Ly", "LLLLL"},
    {"MA", flagVectorMa, "Ma", "LLL"},
    {"MC", flagVectorMc, "Mc", "LLL"},
    {"MD", flagVectorMd, "Md", "LLLLLL"},
    {"ME", flagVectorMe, "Me", "LLLLL"},
    {"MF", flagVectorMf, "Mf", "LLLL"},
    {"MG", flagVectorMg, "Mg", "LLLL"},
    {"MH", flagVectorMh, "Mh", "LLLLL"},
    {"MK", flagVectorMk, "Mk", "LLLLL"},
    {"ML", flagVectorMl, "Ml", "LLLL"},
    {"MM", flagVectorMm, "Mm", "LLLLL"},
    {"MN", flagVectorMn, "Mn", "LLLLL"},
    {"MO", flagVectorMo, "Mo", "LLLL"},
    {"MP", flagVectorMp, "Mp", "LLLLL"},
    {"MQ", flagVectorMq, "Mq", "LLLLLLL"},
    {"MR", flagVectorMr, "Mr", "LLL"},
    {"MS", flagVectorMs, "Ms", "LLLLLLL(L)(L)"},
    {"MT", flagVectorMt, "Mt", "LLLLLL"},
    {"MU", flagVectorMu, "Mu", "LLLLL"},
    {"MV", flagVectorMv, "Mv", "LLLL"},
    {"MW", flagVectorMw, "Mw", "LLLLL"},
    {"MX", flagVectorMx, "Mx", "LLLLLL"},
    {"MY", flagVectorMy, "My", "LLLL"},
    {"MZ", flagVectorMz, "Mz", "LLLLLLL"},
    {"NA", flagVectorNa, "Na", "LLLLLLLLLL"},
    {"NC", flagVectorNc, "Nc", "LLLLLL"},
    {"NE", flagVectorNe, "Ne", "LLLLL"},
    {"NF", flagVectorNf, "Nf", "LLLLL"},
    {"NG", flagVectorNg, "Ng", "LLLL"},
    {"NI", flagVectorNi, "Ni", "LLLLLL"},
    {"NL", flagVectorNl, "Nl", "LLLL"},
    {"NO", flagVectorNo, "No", "LLLL"},
    {"NP", flagVectorNp, "Np", "L(L)(L)"},
    {"NR", flagVectorNr, "Nr", "LLLL"},
    {"NU", flagVectorNu, "Nu", "LLLLLLLLL"},
    {"NZ", flagVectorNz, "Nz", "LLLLLLLLLL"},
    {"OM", flagVectorOm, "Om", "LLLLL"},
    {"PA", flagVectorPa, "Pa", "LLLLLL"},
    {"PE", flagVectorPe, "Pe", "LLLL"},
    {"PF", flagVectorPf, "Pf", "LLLL(L)(L)(L)(L)(L)"},
    {"PG", flagVectorPg, "Pg", "LLLLLLLL"},
    {"PH", flagVectorPh, "Ph", "LLLLL"},
    {"PK", flagVectorPk, "Pk", "LLLLL"},
    {"PL", flagVectorPl, "Pl", "LLL"},
    {"PM", flagVectorPm, "Pm", "LLLLLL(L)(LLLLL)"},
    {"PN", flagVectorPn, "Pn", "LLL(L)(LLLLL)"},
    {"PR", flagVectorPr, "Pr", "LLLLLL"},
    {"PS", flagVectorPs, "Ps", "LLLLL"},
    {"PT", flagVectorPt, "Pt", "LLLLLL"},
    {"PW", flagVectorPw, "Pw", "LLL"},
    {"PY", flagVectorPy, "Py", "LLLLLL"},
    {"QA", flagVectorQa, "Qa", "LLL"},
    {"RE", flagVectorRe, "Re", "LLLL"},
    {"RO", flagVectorRo, "Ro", "LLLL"},
    {"RS", flagVectorRs, "Rs", "LLLLL(L)(LLL)"},
    {"RU", flagVectorRu, "Ru", "LLLL"},
    {"RW", flagVectorRw, "Rw", "LLLLL"},
    {"SA", flagVectorSa, "Sa", "LLLLLL"},
    {"SB", flagVectorSb, "Sb", "LLLLLLL"},
    {"SC", flagVectorSc, "Sc", "LLLLLLL"},
    {"SD", flagVectorSd, "Sd", "LLLLL"},
    {"SE", flagVectorSe, "Se", "LLL"},
    {"SG", flagVectorSg, "Sg", "LLLL"},
    {"SH", flagVectorSh, "Sh", "LLL(L)(L)(L)(LLLLL)"},
    {"SI", flagVectorSi, "Si", "LLLL"},
    {"SJ", flagVectorSj, "Sj", "LLLL"},
    {"SK", flagVectorSk, "Sk", "LLLLLL(L)(L)"},
    {"SL", flagVectorSl, "Sl", "LLLL"},
    {"SM", flagVectorSm, "Sm", "LLLLL"},
    {"SN", flagVectorSn, "Sn", "LLLLL"},
    {"SO", flagVectorSo, "So", "LLL"},
    {"SR", flagVectorSr, "Sr", "LLLLLL"},
    {"SS", flagVectorSs, "Ss", "LLLLLLLL"},
    {"ST", flagVectorSt, "St", "LLLLLLL"},
    {"SV", flagVectorSv, "Sv", "LLLLLL"},
    {"SX", flagVectorSx, "Sx", "LLLLLLLLL"},
    {"SY", flagVectorSy, "Sy", "LLLLLL"},
    {"SZ", flagVectorSz, "Sz", "LLLLLL(L)(L)(L)"},
    {"TC", flagVectorTc, "Tc", "LLLLLLLLLLLL"},
    {"TD", flagVectorTd, "Td", "LLLL"},
    {"TF", flagVectorTf, "Tf", "LLLLLLL"},
    {"TG", flagVectorTg, "Tg", "LLLLL"},
    {"TH", flagVectorTh, "Th", "LLLLL"},
    {"TJ", flagVectorTj, "Tj", "LLLLL"},
    {"TK", flagVectorTk, "Tk", "LLLLLLL"},
    {"TL", flagVectorTl, "Tl", "LLLLL"},
    {"TM", flagVectorTm, "Tm", "LLLLLLLLLLLLLLLLLLLL"},
    {"TN", flagVectorTn, "Tn", "LLL"},
    {"TO", flagVectorTo, "To", "LLLL"},
    {"TR", flagVectorTr, "Tr", "LLL"},
    {"TT", flagVectorTt, "Tt", "LLLL"},
    {"TV", flagVectorTv, "Tv", "LLLLLLLL"},
    {"TW", flagVectorTw, "Tw", "LLLL"},
    {"TZ", flagVectorTz, "Tz", "LLLLL"},
    {"UA", flagVectorUa, "Ua", "LLL"},
    {"UG", flagVectorUg, "Ug", "LLLLLLLLL"},
    {"UM", flagVectorUm, "Um", "LLLL"},
    {"US", flagVectorUs, "Us", "LLLL"},
    {"US-CA", flagVectorUsCa, "UsCa", "LLLLLLLLLL"},
    {"UY", flagVectorUy, "Uy", "LLLLL"},
    {"UZ", flagVectorUz, "Uz", "LLLLL"},
    {"VA", flagVectorVa, "Va", "LLLLLLL"},
    {"VC", flagVectorVc, "Vc", "LLLLL"},
    {"VE", flagVectorVe, "Ve", "LLLLL"},
    {"VG", flagVectorVg, "Vg", "LLLLLLLLLL"},
    {"VI", flagVectorVi, "Vi", "LLLLLLLLLLLL"},
    {"VN", flagVectorVn, "Vn", "LLL"},
    {"VU", flagVectorVu, "Vu", "LLLLLL"},
    {"WF", flagVectorWf, "Wf", "LLLL"},
    {"WS", flagVectorWs, "Ws", "LLLL"},
    {"XK", flagVectorXk, "Xk", "LLLL"},
    {"YE", flagVectorYe, "Ye", "LLLL"},
    {"YT", flagVectorYt, "Yt", "LLLLLLLLLLLLL"},
    {"ZA", flagVectorZa, "Za", "LLLLLLLL"},
    {"ZM", flagVectorZm, "Zm", "LLLLLL"},
    {"ZW", flagVectorZw, "Zw", "LLLLLLLLLLL"},
};

// Rebuilds the notation of Member::content from the image: a bare layer adds "L", and a group of
// three layers adds "(LLL)". Comparing the two strings thus checks the number of layers, their
// grouping and the order in one step.
std::string contentOf(const FlagImage& image)
{
    std::string text;
    for (const FlagNode& node : image.content) {
        if (std::holds_alternative<FlagLayer>(node)) {
            text += 'L';
        } else {
            // A node that is not a layer has to be a group; std::get would throw for anything
            // else.
            text += '(' + std::string(std::get<FlagGroup>(node).layers.size(), 'L') + ')';
        }
    }
    return text;
}

// The code must be one that the lookup knows, because the returned reference cannot stand for a
// missing image.
const FlagImage& imageOf(const char* code)
{
    const FlagImage* image = countryFlagVector(QString::fromLatin1(code));
    EXPECT_NE(image, nullptr) << code;
    return *image;
}

// Layer `layer` (1 the first drawn) of the flag of `code`, groups looked through.
const FlagLayer& layerOf(const char* code, int layer)
{
    // Numbers start at 1 and indices at 0, so layer 1 is index 0. at() throws for a number past
    // the last layer, which ends the test with a failure instead of reading beyond the list. The
    // result refers to the layer that the list entry points to, not to the entry.
    return *imageOf(code).layers().at(static_cast<size_t>(layer - 1));
}

// White at the top to a light grey at the bottom, down the middle of the 21 by 15 frame (x 10.5).
// Declared as FlagBrush so that it can be compared directly with a layer's fill: a solid fill is
// then simply unequal.
const FlagBrush BaseGradient = LinearGradientBrush{{{0, 0xFFFFFFFF}, {1, 0xFFF0F0F0}}, {10.5f, 0}, {10.5f, 15}};

class FlagIqZwTest : public ::testing::TestWithParam<Member> {};

// The size, viewport and mirroring flag are the same for the whole range, so they stand here as
// constants and not as columns of the table.
TEST_P(FlagIqZwTest, HasItsNameFrameAndContent)
{
    const FlagImage& image = GetParam().accessor();
    EXPECT_EQ(image.name.toStdString(), GetParam().name);
    EXPECT_EQ(image.defaultSize, QSizeF(21, 15));
    EXPECT_EQ(image.viewport, QSizeF(21, 15));
    EXPECT_FALSE(image.autoMirror);
    EXPECT_EQ(contentOf(image), GetParam().content);
}

TEST_P(FlagIqZwTest, BeginsWithTheBaseLayerButNepal)
{
    const FlagLayer& first = *GetParam().accessor().layers().front();
    // The outline is compared through its written form, so the commands as well as the numbers
    // must match: a rectangle of the same size drawn with other commands would not count as the
    // base layer.
    const bool base = pathDataText(first.path) == QStringLiteral("M0 0 h21 v15 h-21 Z") && first.fill == BaseGradient &&
                      first.fillRule == FillRule::EvenOdd;
    // Comparing two booleans checks both directions: each other flag must begin with the base
    // layer, and NP must not.
    EXPECT_EQ(base, std::string(GetParam().code) != "NP");
}

TEST_P(FlagIqZwTest, IsBuiltOnceAndFoundByItsCodeInAnyCase)
{
    const FlagImage& image = GetParam().accessor();
    const QString code = QString::fromLatin1(GetParam().code);
    // Addresses are compared, not values: the lookup has to hand out the very object that the
    // accessor returns, whatever the letter case. An equal copy would fail.
    EXPECT_EQ(countryFlagVector(code), &image);
    EXPECT_EQ(countryFlagVector(code.toLower()), &image);
}

// Tests are named after the image and not the code because GoogleTest accepts only letters, digits
// and underscores there: "US-CA" would be rejected, "UsCa" is fine. The names must also be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Flags, FlagIqZwTest, ::testing::ValuesIn(Members),
                         [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

// A layer's fields besides its outline and fill.
struct Departure {
    const char* code;
    int layer;
    // From here on the initialisers are the default values of a layer, so a row lists fields only
    // up to the last one that differs. Fields before that one must be written out even when they
    // are defaults: {"IR", 6, 1, 0xFFD80915, 1, 0.5f} keeps both alphas at 1 and changes the
    // stroke's colour and width.
    float fillAlpha = 1;
    // Colours are 0xAARRGGBB, so 0 has alpha 0: a fully transparent stroke.
    QRgb stroke = 0;
    float strokeAlpha = 1;
    float strokeWidth = 1;
    StrokeCap cap = StrokeCap::Butt;
};

// Every layer of IQ to ZW whose alphas or stroke are not the defaults (fill and stroke alpha 1,
// a transparent stroke of width 1, butt cap, miter join, miter limit 4).
const Departure Departures[] = {
    {"IR", 5, 0.5f},
    {"IR", 6, 1, 0xFFD80915, 1, 0.5f},
    {"KR", 4, 0.75f, 0, 0.75f},
    {"MT", 5, 1, 0xFF7B716A, 0.66f, 0.5f},
    {"US-CA", 7, 1, 0xFF391800, 1, 0.5f},
    {"US-CA", 8, 1, 0xFF391800, 1, 0.5f, StrokeCap::Round},
    {"US-CA", 9, 1, 0xFF391800, 1, 0.5f, StrokeCap::Round},
    {"VI", 9, 1, 0xFF000000, 0.08f, 0.5f},
    {"YT", 3, 1, 0xFF979797, 1, 1},
    {"YT", 9, 0.3f},
    {"YT", 11, 0.3f},
};

void expectFields(const FlagLayer& layer, const Departure& d, const std::string& where)
{
    EXPECT_FLOAT_EQ(layer.fillAlpha, d.fillAlpha) << where;
    // The colour is wrapped in a solid brush before the comparison, so a stroke that is a gradient
    // fails here whatever its colours are.
    EXPECT_EQ(layer.stroke, FlagBrush(SolidBrush{d.stroke})) << where;
    EXPECT_FLOAT_EQ(layer.strokeAlpha, d.strokeAlpha) << where;
    EXPECT_FLOAT_EQ(layer.strokeWidth, d.strokeWidth) << where;
    EXPECT_EQ(layer.strokeCap, d.cap) << where;
    // Join and miter limit have no field in Departure: they must keep their defaults in each layer
    // of the range. A flag that needs another value would need a new field there as well.
    EXPECT_EQ(layer.strokeJoin, StrokeJoin::Miter) << where;
    EXPECT_FLOAT_EQ(layer.miterLimit, 4) << where;
}

// Walks through each layer of the range, not just the listed ones, so a stroke or alpha that slips
// into an unlisted layer fails too. A layer with a row is compared with that row, one without with
// a Departure made of the defaults.
TEST(FlagIqZwLayersTest, AlphasAndStrokesDepartFromTheDefaultsOnlyWhereDescribed)
{
    for (const Member& m : Members) {
        const auto layers = m.accessor().layers();
        for (size_t i = 0; i < layers.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            const auto* listed = std::ranges::find_if(Departures, [&](const Departure& d) {
                // Converting one side to std::string makes this a comparison of the text; two
                // plain char pointers would be compared by address.
                return std::string(d.code) == m.code && d.layer == number;
            });
            // Giving just the code and the layer leaves the other fields at their initialisers,
            // which is the expectation for an unlisted layer.
            const Departure defaults{m.code, number};
            expectFields(*layers[i], listed == std::end(Departures) ? defaults : *listed,
                         m.code + std::string(" layer ") + std::to_string(number));
        }
    }
}

TEST(FlagIqZwLayersTest, StrokeOnlyLayersHaveATransparentFill)
{
    // These are the rows of Departures with a visible stroke. KR 4 is not among them: it has a
    // stroke alpha of 0.75, but its stroke colour is still transparent. The explicit std::pair in
    // the first entry gives the type for the braced entries after it.
    for (const auto& [code, layer] : {std::pair{"IR", 6}, {"MT", 5}, {"US-CA", 7}, {"US-CA", 8}, {"US-CA", 9}, {"VI", 9},
                                      {"YT", 3}}) {
        EXPECT_EQ(layerOf(code, layer).fill, FlagBrush(SolidBrush{0})) << code << " layer " << layer;
    }
}

// The layers filled by the non-zero rule; every other layer of IQ to ZW is even-odd. The white
// saltire of the Union Jack (the first canton layer) is among them.
TEST(FlagIqZwLayersTest, OnlyTheDescribedLayersFillByTheNonZeroRule)
{
    // Keyed by std::string, so that a lookup compares the code's text and not its address. The
    // order of the entries does not matter.
    const std::set<std::pair<std::string, int>> nonZero = {
        {"KI", 7},  {"KY", 3},  {"LS", 6},  {"MA", 3},  {"MP", 3},  {"MQ", 3},  {"MQ", 4},  {"MQ", 5}, {"MQ", 6},
        {"MX", 5},  {"NI", 5},  {"PM", 5},  {"PN", 4},  {"PN", 5},  {"MS", 3},  {"NU", 4},  {"NZ", 3}, {"PN", 6},
        {"PT", 4},  {"PY", 5},  {"RS", 6},  {"RS", 7},  {"SH", 8},  {"SK", 5},  {"SM", 4},  {"SX", 5}, {"SX", 8},
        {"TC", 3},  {"TC", 4},  {"TC", 9},  {"TV", 5},  {"UY", 5},  {"VA", 7},  {"VG", 6},  {"VG", 7}, {"VI", 2},
        {"VI", 3},  {"VI", 4},  {"VI", 5},  {"VI", 6},  {"VI", 7},  {"VU", 5},  {"ZW", 9},  {"ZW", 10},
    };
    for (const Member& m : Members) {
        const auto layers = m.accessor().layers();
        for (size_t i = 0; i < layers.size(); ++i) {
            const bool listed = nonZero.contains({m.code, static_cast<int>(i + 1)});
            // Checks both ways: a listed layer must be non-zero and an unlisted one even-odd.
            // Where the outlines of a layer overlap, the two rules can fill different areas, so
            // changing the rule may open or close holes in the shape.
            EXPECT_EQ(layers[i]->fillRule, listed ? FillRule::NonZero : FillRule::EvenOdd) << m.code << " layer " << i + 1;
        }
    }
}

// The Union Jack's four layers, wherever a flag carries them: equal value for value.
TEST(FlagIqZwLayersTest, TheUnionJackCantonsAreEqual)
{
    // The number is the canton's first layer, counted through groups. PN is "LLL(L)(LLLLL)": its
    // second group starts at layer 5, and the canton follows at 6 to 9. In SH the last group
    // starts at 7, and the canton runs from 8 to 11.
    const std::pair<const char*, int> cantons[] = {{"MS", 3}, {"NU", 4}, {"NZ", 3}, {"PN", 6},
                                                   {"SH", 8}, {"TC", 9}, {"TV", 5}, {"VG", 7}};
    for (const auto& [code, first] : cantons) {
        for (int i = 0; i < 4; ++i) {
            // MS serves as the reference, so a change to the canton in one flag alone shows up
            // here; the checks below then pin the reference itself.
            EXPECT_EQ(layerOf(code, first + i), layerOf("MS", 3 + i)) << code << " layer " << first + i;
        }
    }
    const auto& white = std::get<LinearGradientBrush>(layerOf("MS", 3).fill);
    EXPECT_NEAR(white.start.x, 4.1238503, 1e-5);
    // The gradient starts above the top edge of the flag, because the saltire's arms reach beyond
    // the viewport. Its ends lie evenly about y 3.5: (-0.9021 + 7.9021) / 2.
    EXPECT_FLOAT_EQ(white.start.y, -0.9021f);
    EXPECT_FLOAT_EQ(white.end.y, 7.9021f);
    EXPECT_EQ(layerOf("MS", 3).fillRule, FillRule::NonZero);
    // In Pitcairn the canton is the end of the second group, after the green pentagon.
    const auto& group = std::get<FlagGroup>(imageOf("PN").content.back());
    // Has to hold before the index below is used: one layer for the pentagon and four for the
    // canton.
    ASSERT_EQ(group.layers.size(), 5u);
    EXPECT_EQ(group.layers[1], layerOf("MS", 3));
}

TEST(FlagIqZwLayersTest, TheMinorOutlyingIslandsAndTheUnitedStatesDrawTheSameLayersAsTwoImages)
{
    const FlagImage& um = flagVectorUm();
    const FlagImage& us = flagVectorUs();
    EXPECT_NE(&um, &us);
    EXPECT_EQ(um.name, QStringLiteral("Um"));
    EXPECT_EQ(us.name, QStringLiteral("Us"));
    // Equal in value but, as checked above, two objects: each needs its own name, and the lookup
    // must not answer one code with the other's image.
    EXPECT_EQ(um.content, us.content);
    EXPECT_EQ(countryFlagVector(QStringLiteral("um")), &um);
    EXPECT_EQ(countryFlagVector(QStringLiteral("us")), &us);
}

TEST(FlagIqZwLayersTest, NepalsPennantTakesItsFourStopsInTheirOrder)
{
    const auto& pennant = std::get<LinearGradientBrush>(layerOf("NP", 2).fill);
    // The offsets run 0, 1, 0, 1 and are not ascending. The vectors are compared element by
    // element, so sorting the stops or merging those with equal offsets would fail this test.
    const std::vector<GradientStop> stops = {{0, 0xFFEE1B44}, {1, 0xFFDD153C}, {0, 0xFF0543A8}, {1, 0xFF003893}};
    EXPECT_EQ(pennant.stops, stops);
    EXPECT_EQ(pennant.start, (FlagPoint{6.8315f, 0}));
    EXPECT_EQ(pennant.end, (FlagPoint{6.8315f, 15}));
    EXPECT_EQ(layerOf("NP", 1).path, layerOf("NP", 2).path) << "the covered layer stays";
}

// Points a gradient starts and ends at, as the descriptions give them where they are not the
// layer's own box: over part of a band, past a shape, diagonally, upwards, over a stated box.
struct GradientCase {
    const char* code;
    int layer;
    FlagPoint start;
    FlagPoint end;
};
void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Some of these follow from other layers. MQ 6 is MQ 3 moved by (-11.6, 9): the box of MQ 3 spans
// x 14.6748 to 17.9409 and y 1.0975 to 5.0434, so its middle 16.30785 becomes 4.70785 and its ends
// become 10.0975 and 14.0434. The direction counts as well: ZM 2 starts at y 15 and ends at 0.
const GradientCase Gradients[] = {
    {"KN", 4, {10.5013f, -0.1494f}, {10.5013f, 14.9571f}},
    {"LK", 7, {13.753f, 4.1124f}, {13.753f, 11}},
    {"ME", 4, {10.5f, 2.5695f}, {10.5f, 12.8777f}},
    {"MO", 3, {10.51435f, 4}, {10.51435f, 12}},
    {"MQ", 6, {4.70785f, 10.0975f}, {4.70785f, 14.0434f}},
    {"NA", 3, {10.501499f, 0.0038995743f}, {10.501499f, 10.0039f}},
    {"NP", 3, {3.9984498f, 4.1142f}, {3.9984498f, 12.8478f}},
    {"PG", 8, {14.8314495f, 1.9664f}, {14.8314495f, 7.8228f}},
    {"PM", 7, {5.82223f, 0.24694273f}, {1.40882f, 4.513734f}},
    {"RS", 5, {6.5f, 5}, {6.5f, 11}},
    {"SA", 6, {10.5f, 4}, {10.5f, 7}},
    {"SB", 2, {7.42f, 3.56f}, {7.42f, 6.56f}},
    {"SG", 4, {6, 1}, {6, 7}},
    {"SK", 5, {7.5f, 2}, {7.5f, 13.1397f}},
    {"SX", 5, {3.5f, 4.5f}, {3.5f, 9.0989f}},
    {"TC", 4, {15.5f, 4.5f}, {15.5f, 10.448f}},
    {"TM", 19, {10, 1.9395f}, {10, 6.0605f}},
    {"TM", 20, {11.3897f, 2.4621f}, {11.3897f, 8.2789f}},
    {"TW", 2, {10.5f, 0}, {10.5f, 14.0651f}},
    {"UG", 9, {10.7654f, 4.683f}, {10.7654f, 10}},
    {"US-CA", 3, {10.5f, 0}, {10.5f, 12}},
    {"VA", 4, {15.9697f, 5.4645f}, {15.9697f, 11.3536f}},
    {"VA", 5, {15.0303f, 5.4645f}, {15.0303f, 11.3536f}},
    {"VI", 8, {10.4999f, 1.9474f}, {10.4999f, 12.7394f}},
    {"YT", 10, {5.0203f, 3.4439f}, {5.0203f, 10.8394f}},
    {"ZM", 2, {10.5f, 15}, {10.5f, 0}},
    {"ZM", 3, {16.538f, 1.3965f}, {16.538f, 4.6703f}},
};

class FlagIqZwGradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(FlagIqZwGradientTest, LiesWhereTheDescriptionPutsIt)
{
    const auto* gradient = std::get_if<LinearGradientBrush>(&layerOf(GetParam().code, GetParam().layer).fill);
    // get_if gives null when the fill is not a linear gradient; the test must end here, before the
    // pointer is used.
    ASSERT_NE(gradient, nullptr);
    EXPECT_NEAR(gradient->start.x, GetParam().start.x, 1e-4);
    EXPECT_NEAR(gradient->start.y, GetParam().start.y, 1e-4);
    EXPECT_NEAR(gradient->end.x, GetParam().end.x, 1e-4);
    EXPECT_NEAR(gradient->end.y, GetParam().end.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagIqZwGradientTest, ::testing::ValuesIn(Gradients));

struct FreeCase {
    const char* code;
    int layer;
    PathBox box; // as the description states it
    // The two boxes differ because control points may lie off the curve. A cubic from y 0 back to
    // y 0 with both control points at y 4 has a point box reaching 4, while the curve itself turns
    // at 3.
    bool ofCurves = false; // the box of the curves as drawn, not of their points and control points
};
void PrintTo(const FreeCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Layers whose outline the description leaves free (wholly or in part): inside the stated box,
// reaching it on every side. The flags IQ to TL state the box of the points and control points
// (the box rule's), TM to ZW the box of the curves as drawn.
const FreeCase FreeOutlines[] = {
    {"LK", 7, {9.9001f, 4.1124f, 17.6059f, 11}},
    {"ME", 4, {5.5f, 2.5695f, 15.5f, 12.8777f}},
    {"MO", 3, {6.146f, 4, 14.8827f, 12}},
    {"MQ", 3, {14.6748f, 1.0975f, 17.9409f, 5.0434f}},
    {"NF", 5, {7.5f, 2, 13.5f, 13}},
    {"PG", 8, {11.9029f, 1.9664f, 17.76f, 7.8228f}},
    {"PY", 5, {8.5f, 5.5f, 12.5f, 9.5f}},
    {"RS", 5, {4.5f, 5, 8.5f, 11}},
    {"SA", 3, {5, 7.5964f, 16, 11}},
    {"SA", 4, {5, 4, 8, 7}},
    {"SK", 5, {3.0062f, 2, 11.9938f, 13.1397f}},
    {"SK", 6, {4.0172f, 3, 10.9828f, 12.0602f}},
    {"SK", 7, {5.5f, 4, 9.5f, 10}},
    {"SM", 4, {8, 6.5f, 13, 9.3022f}},
    {"SX", 5, {1.5f, 4.5f, 5.5f, 9.0989f}},
    {"SX", 8, {0.8203f, 8.4549f, 6.1997f, 10.5f}},
    {"TC", 4, {13.5f, 4.5f, 17.5f, 10.448f}},
    {"TF", 7, {12, 6, 19, 13}},
    {"TJ", 5, {7, 6, 14, 9}},
    {"UG", 9, {9.1016f, 4.7008f, 12.4217f, 10}, true},
    {"US-CA", 4, {2.5f, 9.58f, 18.364f, 10.996f}, true},
    {"US-CA", 6, {6.0353f, 3.4617f, 15.2321f, 8.3418f}, true},
    {"US-CA", 7, {6.8638f, 4.5291f, 14.6277f, 8.2657f}, true},
    {"VA", 7, {13, 10, 18, 12.5f}, true},
    {"VG", 6, {12.5f, 9.5f, 18.5f, 11.5f}, true},
    {"VI", 5, {4.25f, 6.25f, 7.75f, 11.75f}, true},
    {"VI", 8, {1.39f, 1.9785f, 19.6098f, 12.7394f}, true},
    {"YT", 2, {8, 4, 13, 10.9406f}, true},
    {"YT", 8, {14.2059f, 3.4439f, 17.8f, 10.7175f}, true},
    {"ZM", 3, {13.1711f, 1.4252f, 19.9768f, 4.6386f}, true},
};

class FlagIqZwFreeOutlineTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FlagIqZwFreeOutlineTest, FillsItsStatedBox)
{
    const auto& path = layerOf(GetParam().code, GetParam().layer).path;
    // An empty path has no box, so a layer listed above must have an outline for this dereference
    // to hold.
    const PathBox points = *pathBox(path);
    // Qt's boundingRect is the tight box of the drawn curves, while pathBox also counts the
    // control points. Both are brought into one QRectF so that the same four comparisons serve
    // either kind of row.
    const QRectF drawn = GetParam().ofCurves
                             ? toPainterPath(path).boundingRect()
                             : QRectF(QPointF(points.left, points.top), QPointF(points.right, points.bottom));
    const PathBox& stated = GetParam().box;
    // Applies in both directions: the outline may neither pass the stated box nor fall short of it
    // by more than this. For LK 7, stated to start at x 9.9001, a left edge from 9.8401 to 9.9601
    // is accepted.
    constexpr double Slack = 0.06;
    EXPECT_NEAR(drawn.left(), stated.left, Slack);
    EXPECT_NEAR(drawn.top(), stated.top, Slack);
    EXPECT_NEAR(drawn.right(), stated.right, Slack);
    EXPECT_NEAR(drawn.bottom(), stated.bottom, Slack);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagIqZwFreeOutlineTest, ::testing::ValuesIn(FreeOutlines));

struct SubpathCase {
    const char* code;
    int layer;
    // Holes count too, since a counter inside a shape is a sub-path of its own.
    int subpaths;
};
void PrintTo(const SubpathCase& c, std::ostream* os)
{
    *os << c.code << " layer " << c.layer;
}

// Layers of several outlines, with the number of sub-paths their descriptions give.
const SubpathCase Subpaths[] = {
    {"IR", 5, 20},    {"JE", 4, 2},     {"KE", 9, 3},  {"KG", 4, 2},  {"KH", 5, 6},  {"KI", 7, 3},  {"KM", 7, 4},
    {"KP", 6, 2},     {"KR", 4, 8},     {"KY", 10, 3}, {"KZ", 5, 13}, {"LK", 6, 4},  {"LR", 2, 4},  {"LS", 6, 2},
    {"LY", 5, 2},     {"MA", 3, 2},     {"MD", 6, 2},  {"ME", 4, 2},  {"MK", 4, 4},  {"MK", 5, 4},  {"MN", 5, 7},
    {"MO", 3, 3},     {"MO", 4, 5},     {"MP", 3, 2},  {"MR", 3, 2},  {"MX", 5, 2},  {"MY", 2, 8},  {"MY", 4, 2},
    {"NC", 6, 4},     {"NI", 5, 2},     {"NP", 3, 2},  {"NU", 9, 5},  {"PA", 4, 2},  {"PF", 7, 2},  {"PH", 5, 4},
    {"PK", 5, 2},     {"PM", 10, 5},    {"PM", 12, 2}, {"PT", 4, 2},  {"PY", 5, 2},  {"SB", 7, 5},  {"SG", 4, 6},
    {"SI", 4, 2},     {"SM", 4, 2},     {"TF", 7, 9},  {"TG", 3, 3},  {"TJ", 5, 5},  {"TK", 3, 2},  {"TM", 19, 5},
    {"TN", 3, 3},     {"TR", 3, 2},     {"TV", 3, 9},  {"US", 2, 8},  {"US", 4, 18}, {"US-CA", 4, 26},
    {"US-CA", 7, 9},  {"UY", 3, 5},     {"UY", 4, 3},  {"UY", 5, 3},  {"UZ", 5, 6},  {"VA", 6, 3},  {"VC", 5, 3},
    {"VE", 4, 5},     {"VG", 4, 8},     {"VI", 8, 3},  {"VI", 9, 9},  {"VI", 12, 3}, {"VU", 6, 2},  {"WS", 4, 5},
    {"XK", 3, 6},     {"YT", 3, 3},     {"YT", 13, 2}, {"ZM", 3, 2},
};

class FlagIqZwSubpathTest : public ::testing::TestWithParam<SubpathCase> {};

TEST_P(FlagIqZwSubpathTest, HasTheDescribedOutlines)
{
    // A move directly followed by another move starts no outline of its own.
    const auto& path = layerOf(GetParam().code, GetParam().layer).path;
    int subpaths = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const bool move = path[i].command == PathCommand::MoveTo || path[i].command == PathCommand::RelativeMoveTo;
        // The bounds check comes first, so the last node is never compared with one past the end;
        // a move in that place counts as not followed by another.
        const bool nextIsMove = i + 1 < path.size() && (path[i + 1].command == PathCommand::MoveTo ||
                                                        path[i + 1].command == PathCommand::RelativeMoveTo);
        // For "M10.5 7.5 m-1.5 0 a..." the first move is followed by another and adds nothing, the
        // second adds one: a circle placed by its centre counts as one outline, not two.
        subpaths += move && !nextIsMove ? 1 : 0;
    }
    EXPECT_EQ(subpaths, GetParam().subpaths);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagIqZwSubpathTest, ::testing::ValuesIn(Subpaths));

// The points a path passes through (end points and control points), in order, absolute.
std::vector<QPointF> pointsOf(std::span<const PathNode> path)
{
    std::vector<QPointF> points;
    // Works on absolute segments, so an outline written with relative commands can be compared
    // with one written with absolute commands.
    for (const PathSegment& s : absoluteSegments(path)) {
        // A cubic contributes three points, its two control points before its end; segments of
        // another kind contribute their end point alone. Two outlines therefore give lists of
        // equal length only if their segments add up alike.
        if (s.kind == PathSegment::Kind::Cubic) {
            points.push_back(s.c1);
            points.push_back(s.c2);
        }
        points.push_back(s.to);
    }
    return points;
}

// Requires point i of layer `to` to be the image under `map` of point i of layer `from`. The
// outlines must be written in the same order: a copy that starts at another corner fails even if
// it draws the same shape.
void expectMapped(const char* code, int from, int to, const std::function<QPointF(QPointF)>& map)
{
    const std::vector<QPointF> source = pointsOf(layerOf(code, from).path);
    const std::vector<QPointF> target = pointsOf(layerOf(code, to).path);
    // A failed ASSERT leaves this helper, not the calling test, which goes on with its next call.
    // Here it keeps the loop from indexing past the shorter list.
    ASSERT_EQ(source.size(), target.size()) << code << " layers " << from << ", " << to;
    for (size_t i = 0; i < source.size(); ++i) {
        const QPointF expected = map(source[i]);
        ASSERT_NEAR(target[i].x(), expected.x(), 1e-4) << code << " layer " << to << " point " << i;
        ASSERT_NEAR(target[i].y(), expected.y(), 1e-4) << code << " layer " << to << " point " << i;
    }
}

// Outlines that are others moved: the snakes of Martinique, the glyphs of Saudi Arabia (the middle
// one turned about (8.5, 5.5), its last line given twice) and the Solomon Islands' hidden glyph.
TEST(FlagIqZwOutlinesTest, CopiesAreTheirOutlineMoved)
{
    expectMapped("MQ", 3, 4, [](QPointF p) { return p + QPointF(-11.6, 0); });
    expectMapped("MQ", 3, 5, [](QPointF p) { return p + QPointF(0, 9); });
    expectMapped("MQ", 3, 6, [](QPointF p) { return p + QPointF(-11.6, 9); });
    expectMapped("SA", 4, 5, [](QPointF p) { return p + QPointF(8, 0); });
    const std::vector<QPointF> glyph = pointsOf(layerOf("SA", 4).path);
    std::vector<QPointF> middle = pointsOf(layerOf("SA", 6).path);
    // The repeated line adds exactly one point. The size is settled first because the indices and
    // the erase below count from the end.
    ASSERT_EQ(middle.size(), glyph.size() + 1);
    EXPECT_EQ(middle[middle.size() - 3], middle[middle.size() - 2]) << "the last line given twice";
    // Drops the second of the two equal points, which stands just before the last entry. From
    // there on index i means the same point in both lists.
    middle.erase(middle.end() - 2);
    for (size_t i = 0; i < glyph.size(); ++i) {
        // A half turn about (8.5, 5.5) takes x to 2 * 8.5 - x and y to 2 * 5.5 - y. The glyph's
        // box, x 5 to 8 and y 4 to 7, thus lands on x 9 to 12 and y 4 to 7 again.
        ASSERT_NEAR(middle[i].x(), 17 - glyph[i].x(), 1e-4) << i;
        ASSERT_NEAR(middle[i].y(), 11 - glyph[i].y(), 1e-4) << i;
    }
    const std::vector<QPointF> hidden = pointsOf(layerOf("SB", 2).path);
    ASSERT_EQ(hidden.size(), glyph.size());
    for (size_t i = 0; i < glyph.size(); ++i) {
        // The same offset shows in the gradient of SB 2: the glyph's middle x 6.5 becomes 7.42,
        // and its y range 4 to 7 becomes 3.56 to 6.56.
        ASSERT_NEAR(hidden[i].x(), glyph[i].x() + 0.92, 1e-4) << i;
        ASSERT_NEAR(hidden[i].y(), glyph[i].y() - 0.44, 1e-4) << i;
    }
}

// Mirror images: Mayotte's seahorses and Vatican City's keys about the middle of their flags,
// Korea's lower right bars (the upper right ones mirrored across y 7.5).
TEST(FlagIqZwOutlinesTest, MirroredOutlinesAreTheirOriginalMirrored)
{
    // Mirroring about x 10.5, half the width of 21, takes x to 21 - x and leaves y alone.
    expectMapped("YT", 8, 10, [](QPointF p) { return QPointF(21 - p.x(), p.y()); });
    const std::vector<QPointF> silver = pointsOf(layerOf("VA", 4).path);
    const std::vector<QPointF> gold = pointsOf(layerOf("VA", 5).path);
    ASSERT_EQ(silver.size(), gold.size());
    for (size_t i = 0; i < silver.size(); ++i) {
        // The axis of the two keys is x 15.5, hence 31 - x. Their gradients show it as well:
        // 15.9697 on one side, 15.0303 on the other.
        EXPECT_NEAR(gold[i].x(), 31 - silver[i].x(), 2e-4) << i;
        EXPECT_NEAR(gold[i].y(), silver[i].y(), 2e-4) << i;
    }
    const std::vector<QPointF> bars = pointsOf(layerOf("KR", 4).path);
    ASSERT_EQ(bars.size() % 4, 0u);
    // The number of points in one quarter of the outline, which is why the size must divide by
    // four. Points from 0 on belong to the first set of bars, from `pair` on to the second and
    // from 2 * pair on to the third.
    const size_t pair = bars.size() / 4; // upper right, lower left, lower right, upper left
    for (size_t i = 0; i < pair; ++i) {
        // Taking a point (16, 4) of the upper right bars as an example, the lower right set must
        // have (16, 11), mirrored across y 7.5, and the lower left set (5, 11), turned by half
        // about the centre (10.5, 7.5).
        EXPECT_NEAR(bars[2 * pair + i].x(), bars[i].x(), 1e-4) << i;
        EXPECT_NEAR(bars[2 * pair + i].y(), 15 - bars[i].y(), 1e-4) << i;
        EXPECT_NEAR(bars[pair + i].x(), 21 - bars[i].x(), 1e-4) << i;
        EXPECT_NEAR(bars[pair + i].y(), 15 - bars[i].y(), 1e-4) << i;
    }
}

// The lettering of California: each glyph over its x range, a letter that comes again the same
// outline moved.
TEST(FlagIqZwOutlinesTest, TheCalifornianLetteringRepeatsItsLetters)
{
    const auto& path = layerOf("US-CA", 4).path;
    std::vector<std::vector<PathNode>> subpaths;
    for (const PathNode& node : path) {
        // Splits at absolute moves, which lets each piece be measured and compared on its own, as
        // it does not depend on where the previous one ended. The path must open with such a move:
        // back() below needs a piece to exist.
        if (node.command == PathCommand::MoveTo) {
            subpaths.emplace_back();
        }
        subpaths.back().push_back(node);
    }
    // The indices in the table and in the calls to `moved` rely on this count, so the test ends
    // here if it is off.
    ASSERT_EQ(subpaths.size(), 26u);
    // The first sub-path of each glyph and the x range of the glyph.
    const struct {
        char letter;
        // Index of the glyph's outer contour in `subpaths`; its counters follow directly. {'A', 1,
        // 2, ...} stands for pieces 1 and 2, the contour and one hole. The counts of the table add
        // up to the 26 pieces.
        size_t first;
        size_t count;
        double left;
        double right;
    } glyphs[] = {{'C', 0, 1, 2.5, 3.406},      {'A', 1, 2, 3.396, 4.304},    {'L', 3, 1, 4.408, 5.158},
                  {'I', 4, 1, 5.266, 5.528},    {'F', 5, 1, 5.756, 6.502},    {'O', 6, 2, 6.51, 7.526},
                  {'R', 8, 2, 7.628, 8.516},    {'N', 10, 1, 8.62, 9.524},    {'I', 11, 1, 9.672, 9.934},
                  {'A', 12, 2, 10.036, 10.944}, {'R', 14, 2, 11.346, 12.234}, {'E', 16, 1, 12.338, 13.082},
                  {'P', 17, 2, 13.27, 14.15},   {'U', 19, 1, 14.194, 15.08},  {'B', 20, 3, 15.15, 16.038},
                  {'L', 23, 1, 16.182, 16.932}, {'I', 24, 1, 17.04, 17.302},  {'C', 25, 1, 17.458, 18.364}};
    for (const auto& g : glyphs) {
        // Starts as a null rectangle, which Qt ignores when uniting, so the origin is not drawn
        // into the glyph's box.
        QRectF box;
        for (size_t i = 0; i < g.count; ++i) {
            box |= toPainterPath(subpaths[g.first + i]).boundingRect();
        }
        EXPECT_NEAR(box.left(), g.left, 1e-3) << g.letter << " at " << g.left;
        EXPECT_NEAR(box.right(), g.right, 1e-3) << g.letter << " at " << g.left;
        EXPECT_NEAR(box.top(), 9.58, 1e-3) << g.letter << " at " << g.left;
        // The R reaches 0.016 lower than the other letters, well above the tolerance of 0.001, so
        // it needs its own bottom edge.
        EXPECT_NEAR(box.bottom(), g.letter == 'R' ? 10.996 : 10.98, 1e-3) << g.letter << " at " << g.left;
        // Its counters lie inside its outer contour.
        for (size_t i = 1; i < g.count; ++i) {
            EXPECT_TRUE(toPainterPath(subpaths[g.first]).boundingRect().contains(
                toPainterPath(subpaths[g.first + i]).boundingRect()))
                << g.letter << " counter " << i;
        }
    }
    // Like expectMapped, but for two pieces of one layer and a shift along x alone. It returns
    // nothing, as the ASSERT macros require, and a failure leaves the lambda while the later calls
    // still run.
    const auto moved = [&](size_t from, size_t to, double dx) {
        const std::vector<QPointF> a = pointsOf(subpaths[from]);
        const std::vector<QPointF> b = pointsOf(subpaths[to]);
        ASSERT_EQ(a.size(), b.size()) << from << " to " << to;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_NEAR(b[i].x(), a[i].x() + dx, 1e-4) << from << " to " << to;
            ASSERT_NEAR(b[i].y(), a[i].y(), 1e-4) << from << " to " << to;
        }
    };
    // A letter with a counter takes two calls with the same shift, here pieces 1 and 2 of the
    // first A. The shift is the difference of the left edges in the table: 10.036 - 3.396 = 6.64
    // for the A, 11.346 - 7.628 = 3.718 for the R, 17.458 - 2.5 = 14.958 for the C.
    moved(1, 12, 6.64);
    moved(2, 13, 6.64);
    moved(8, 14, 3.718);
    moved(9, 15, 3.718);
    moved(4, 11, 4.406);
    moved(4, 24, 11.774);
    moved(3, 23, 11.774);
    moved(0, 25, 14.958);
}

TEST(FlagIqZwLookupTest, UpperCasesTheSameInEveryLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const FlagImage* italy = countryFlagVector(QStringLiteral("it"));
    // Restored before the first ASSERT, because a failing one leaves the test at once and the
    // Turkish default would then carry over into the tests that run later.
    QLocale::setDefault(before);
    ASSERT_NE(italy, nullptr);
    EXPECT_EQ(italy, &flagVectorIt());
    EXPECT_EQ(italy->name, QStringLiteral("It"));
    // The sharp s upper-cases to the two letters SS: South Sudan.
    const FlagImage* sharpS = countryFlagVector(QString::fromUtf8("\u00DF"));
    ASSERT_NE(sharpS, nullptr);
    EXPECT_EQ(sharpS->name, QStringLiteral("Ss"));
    EXPECT_EQ(countryFlagVector(QStringLiteral("us-ca"))->name, QStringLiteral("UsCa"));
}

} // namespace
