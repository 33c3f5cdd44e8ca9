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
    const char* code;
    Accessor accessor;
    const char* name;
    const char* content;
};
void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.code;
}

const Member Members[] = {
    {"CN", flagVectorCn, "Cn", "LLLL"},
    {"DE", flagVectorDe, "De", "LLLL"},
    {"GB", flagVectorGb, "Gb", "LLLLLLLL"},
};

std::string contentOf(const FlagImage& image)
{
    std::string text;
    for (const FlagNode& node : image.content) {
        if (std::holds_alternative<FlagLayer>(node)) {
            text += 'L';
        } else {
            text += '(' + std::string(std::get<FlagGroup>(node).layers.size(), 'L') + ')';
        }
    }
    return text;
}

class FlagMemberTest : public ::testing::TestWithParam<Member> {};

TEST_P(FlagMemberTest, HasItsNameFrameAndLayers)
{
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
    ASSERT_FALSE(layers.empty());
    const FlagLayer& base = *layers.front();
    EXPECT_EQ(pathDataText(base.path), QStringLiteral("M0 0 h21 v15 h-21 Z"));
    EXPECT_EQ(base.fillRule, FillRule::EvenOdd);
    EXPECT_EQ(base.fill, FlagBrush(LinearGradientBrush{{{0, 0xFFFFFFFF}, {1, 0xFFF0F0F0}}, {10.5f, 0}, {10.5f, 15}}));
    EXPECT_EQ(base.fillAlpha, 1.0f);
}

TEST_P(FlagMemberTest, IsBuiltOnceAndFoundByItsCodeInAnyCase)
{
    const FlagImage& image = GetParam().accessor();
    EXPECT_EQ(&GetParam().accessor(), &image);
    const QString code = QString::fromLatin1(GetParam().code);
    EXPECT_EQ(countryFlagVector(code), &image);
    EXPECT_EQ(countryFlagVector(code.toLower()), &image);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagMemberTest, ::testing::ValuesIn(Members),
                         [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.name); });

} // namespace
