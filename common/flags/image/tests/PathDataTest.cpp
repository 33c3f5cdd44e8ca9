/*
 * Checks the path-data parser from both sides: readable texts are parsed, written back by
 * pathDataText and compared as text, while refused texts must fail with a message that says why
 * and where. The two tables share one row type, so its second column is a normalised path in one
 * and a fragment of an error message in the other. Number precision is tested apart, on the parsed
 * arguments themselves.
 */
#include "common/flags/image/PathData.h"

#include <gtest/gtest.h>

using namespace tanvex::common::flags;

namespace {

struct ParseCase {
    const char* text;
    const char* expected; // the nodes written back by pathDataText
};
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

// The written form puts the first number straight after the letter, one space between numbers and
// Z for either letter case of a close. So "M1-2L.5.5-3e1,4E-1z" is cut into 1, -2, .5, .5, -30 and
// 0.4; the move takes two, the line two, and the last pair becomes a second line.
const ParseCase Readable[] = {
    {"", ""},
    {"M0 0 h21 v15 h-21 Z", "M0 0 h21 v15 h-21 Z"},
    {"M 0,7 h 21 v 8 h -21 Z", "M0 7 h21 v8 h-21 Z"},
    {"M10.5 7.5 m-1.5 0 a1.5 1.5 0 1 1 3 0 a1.5 1.5 0 1 1 -3 0",
     "M10.5 7.5 m-1.5 0 a1.5 1.5 0 1 1 3 0 a1.5 1.5 0 1 1 -3 0"},
    // Numbers run together where the grammar allows.
    {"M1-2L.5.5-3e1,4E-1z", "M1 -2 L0.5 0.5 L-30 0.4 Z"},
    {"M+1 +2", "M1 2"},
    // Further pairs after a move are lines of the same kind; other commands repeat themselves.
    {"M1 2 3 4 5 6", "M1 2 L3 4 L5 6"},
    {"m1 2 3 4", "m1 2 l3 4"},
    {"M0 0 C1 2 3 4 5 6 7 8 9 10 11 12", "M0 0 C1 2 3 4 5 6 C7 8 9 10 11 12"},
    {"M0 0 h1 2 3", "M0 0 h1 h2 h3"},
    // Arc flags may be written without separators.
    {"M0 0 a1 1 0 110 0", "M0 0 a1 1 0 1 1 0 0"},
    {"M0 0 A1,1,30,0,1,5,5", "M0 0 A1 1 30 0 1 5 5"},
    // Every command of the grammar.
    {"M0 0 L1 1 H2 V3 C1 1 2 2 3 3 S4 4 5 5 Q6 6 7 7 T8 8 A1 1 0 0 0 9 9 Z",
     "M0 0 L1 1 H2 V3 C1 1 2 2 3 3 S4 4 5 5 Q6 6 7 7 T8 8 A1 1 0 0 0 9 9 Z"},
    {"m0 0 l1 1 h2 v3 c1 1 2 2 3 3 s4 4 5 5 q6 6 7 7 t8 8 a1 1 0 0 0 9 9 z",
     "m0 0 l1 1 h2 v3 c1 1 2 2 3 3 s4 4 5 5 q6 6 7 7 t8 8 a1 1 0 0 0 9 9 Z"},
    {"  M1\t2\n\rZ  ", "M1 2 Z"},
};

class PathDataReadTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PathDataReadTest, ReadsTheCommandsInOrder)
{
    const auto nodes = parsePathData(GetParam().text);
    // Stops the test here on a failed parse, since the next line dereferences the result.
    ASSERT_TRUE(nodes) << nodes.error().message.toStdString();
    EXPECT_EQ(pathDataText(*nodes).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Grammar, PathDataReadTest, ::testing::ValuesIn(Readable));

const ParseCase Unreadable[] = {
    {"L1 2", "the data does not start with a move"},
    {"h21", "the data does not start with a move"},
    {"M1", "a number is missing or malformed"},
    {"M1 2 L3", "a number is missing or malformed"},
    {"M1 2 X3 4", "'X' is not a command"},
    {"M1,,2", "a number is missing or malformed"},
    {"M1 2,", "a number is missing after a comma"},
    {"M+-1 2", "a number is missing or malformed"},
    {"M0 0 a1 1 0 2 1 3 0", "an arc flag must be 0 or 1"},
    {"M0 0 Z 4 5", "'4' is not a command"},
    {"M0 0 Linf 1", "a number is missing or malformed"},
};

class PathDataRefuseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PathDataRefuseTest, FailsWithWhereAndWhy)
{
    const auto nodes = parsePathData(GetParam().text);
    ASSERT_FALSE(nodes);
    // A substring match, because the message also carries the position checked below.
    EXPECT_TRUE(nodes.error().message.contains(QString::fromUtf8(GetParam().expected)))
        << nodes.error().message.toStdString();
    EXPECT_TRUE(nodes.error().message.contains(QStringLiteral("at position")));
}

INSTANTIATE_TEST_SUITE_P(Grammar, PathDataRefuseTest, ::testing::ValuesIn(Unreadable));

TEST(PathDataTest, NumbersAreTheNearest32BitFloats)
{
    // "1.500001" is the float nearest that decimal, not 1.5; 4.592426e-16 keeps its exponent.
    const auto nodes = parsePathData("M1.500001 4.592426e-16");
    ASSERT_TRUE(nodes);
    // Floats near 1.5 lie about 1.2e-7 apart, so 1.500001 is some eight steps away and exact
    // comparison can tell the two.
    EXPECT_EQ((*nodes)[0].args[0], 1.500001f);
    EXPECT_NE((*nodes)[0].args[0], 1.5f);
    EXPECT_EQ((*nodes)[0].args[1], 4.592426e-16f);
}

} // namespace
