/*
 * Pins down tabs as plain values: their defaults, equality, hash and exact text form. Looks of a
 * tab row are compared too, where colour functions count by identity.
 */
#include "common/presentation/tabs/TabInfo.h"

#include <gtest/gtest.h>

using namespace tanvex::common::presentation;
using tanvex::common::text::textString;

namespace {

enum class Tier { General, Vip };

TEST(TabInfoTest, DefaultsOfATabBuiltWithTextAndType)
{
    // The fields not named here keep their default initialisers, which the checks below read.
    TabInfo tab{.text = textString(QStringLiteral("General")), .type = Tier::General};
    EXPECT_FALSE(tab.selected);
    EXPECT_FALSE(tab.image.hasValue());
    EXPECT_EQ(tab.imageSize, 20.0f);
    EXPECT_TRUE(tab.enabled);
    EXPECT_EQ(tab.tint, AppColors::Default.accent1);
    ASSERT_NE(tab.type.as<Tier>(), nullptr);
    EXPECT_EQ(*tab.type.as<Tier>(), Tier::General);
}

TEST(TabInfoTest, ValueSemantics)
{
    const TabInfo a{.text = textString(QStringLiteral("A")), .type = Tier::Vip};
    TabInfo b = a;
    EXPECT_EQ(a, b);
    // Equal tabs must hash alike; nothing is asked of the hashes of unequal ones.
    EXPECT_EQ(qHash(a), qHash(b));
    b.tint = AppColors::Default.white; // only the tint differs
    EXPECT_NE(a, b);
    TabInfo c = a;
    c.type = Tier::General;
    EXPECT_NE(a, c);
    // an absent type equals only another absent type
    const TabInfo noType{.text = textString(QStringLiteral("A"))};
    TabInfo alsoNoType = noType; // NOLINT(performance-unnecessary-copy-initialization): a copy is the point
    EXPECT_EQ(noType, alsoNoType);
    EXPECT_NE(noType, a);
    TabInfo intType = a;
    // Tier::Vip has the underlying value 1 as well, so only the type tells the two apart.
    intType.type = 1; // a value of another type is never equal
    EXPECT_NE(intType, a);
}

TEST(TabInfoTest, TextForm)
{
    const TabInfo tab{.text = textString(QStringLiteral("Vip")), .type = QStringLiteral("vip"), .selected = true};
    // An absent image is written as "null", and the size keeps its fraction.
    EXPECT_EQ(toString(tab).toStdString(),
              "TabInfo(text=Vip, type=vip, selected=true, image=null, imageSize=20.0, enabled=true, "
              "tint=Color(0.98039216, 0.23137255, 0.11764706, 1.0, sRGB IEC61966-2.1))");
}

TEST(TabsAppearanceInfoTest, ColourFunctionsCompareByIdentity)
{
    const ColorProvider accent([] { return AppColors::Default.accent1; });
    TabsAppearanceInfo a{.containerColor = accent, .pressedContainerColor = accent};
    TabsAppearanceInfo b = a;
    EXPECT_EQ(a, b);
    // The new function returns the same colour, but it is another object, so the looks differ.
    b.containerColor = ColorProvider([] { return AppColors::Default.accent1; });
    EXPECT_NE(a, b);
    // Only the start is compared, since the text goes on to hold addresses that change between
    // runs.
    EXPECT_TRUE(toString(a).startsWith(QStringLiteral("TabsAppearanceInfo(mainTypography=")));
}

} // namespace
