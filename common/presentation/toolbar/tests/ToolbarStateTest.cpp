/*
 * Checks equality, hashes and text of toolbar buttons and states, and how a toolbar is found in a
 * screen state. The button tests turn on callback identity: copies of one Callback are equal,
 * while two built from like functions are not. The state tests separate an absent toolbar from a
 * present one whose fields are all absent.
 */
#include "common/presentation/toolbar/ToolbarState.h"

#include <gtest/gtest.h>

using namespace tanvex::common::presentation;
using tanvex::common::text::textResource;

namespace {

struct Icon {
    QString name;
    friend bool operator==(const Icon&, const Icon&) = default;
};
// Supplies the "Icon(back)" that the button's text is expected to contain.
QString toString(const Icon& i)
{
    return QStringLiteral("Icon(") + i.name + QLatin1Char(')');
}

TEST(ToolbarActionTest, DefaultsAndIdentityOfTheCallback)
{
    int pressed = 0;
    const Callback onBack([&] { ++pressed; });
    const ToolbarAction back(Icon{QStringLiteral("back")}, onBack);
    EXPECT_EQ(back.tint.argb, 0xFFFFFFFFu);
    EXPECT_EQ(back.accentResponderInfo, nullptr);
    back.trigger();
    EXPECT_EQ(pressed, 1);
    const ToolbarAction same(Icon{QStringLiteral("back")}, onBack);
    // The icons are separate objects with the same content, and both buttons hold copies of onBack
    // that share one function object.
    EXPECT_EQ(back, same);
    EXPECT_EQ(qHash(back), qHash(same));
    // the same image, tint and responder, but another callback object
    const ToolbarAction other(Icon{QStringLiteral("back")}, Callback([&] { ++pressed; }));
    EXPECT_NE(back, other);
    // Only the start is compared, because the text ends in a hash of the callback's address, which
    // can differ between runs.
    EXPECT_TRUE(
        toString(back).startsWith(QStringLiteral("ToolbarAction(image=Icon(back), tint=Color(1.0, 1.0, 1.0, 1.0, "
                                                 "sRGB IEC61966-2.1), accentResponderInfo=null, action=")))
        << toString(back).toStdString();
}

TEST(ToolbarActionTest, MenuActionUsesTheMenuIconAndTheDefaultTint)
{
    // Even an empty lambda gets its own function object, so the comparison below cannot pass
    // merely because both callbacks are null.
    const Callback onMenu([] {});
    const auto menu = ToolbarAction::menuAction(onMenu, Icon{QStringLiteral("menu")});
    EXPECT_EQ(menu.image, AnyValue(Icon{QStringLiteral("menu")}));
    EXPECT_EQ(menu.tint, AppColors::Default.white);
    EXPECT_EQ(menu.action, onMenu);
}

TEST(ToolbarStateTest, HiddenEqualsFourAbsentFieldsAndPrintsNulls)
{
    EXPECT_EQ(ToolbarState::hidden, ToolbarState(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(qHash(ToolbarState::hidden), qHash(ToolbarState{}));
    EXPECT_EQ(toString(ToolbarState::hidden).toStdString(),
              "ToolbarState(title=null, leadingAction=null, trailingAction=null, iosBackTitle=null)");
    const ToolbarState titled(textResource(QStringLiteral("faq_toolbar_title")), std::nullopt, std::nullopt,
                              std::nullopt);
    EXPECT_NE(titled, ToolbarState::hidden);
    EXPECT_EQ(toString(titled).toStdString(),
              "ToolbarState(title=faq_toolbar_title, leadingAction=null, trailingAction=null, iosBackTitle=null)");
    // Absent and present titles must differ in validity, as that is how QML tells them apart.
    EXPECT_FALSE(ToolbarState::hidden.titleVariant().isValid());
    EXPECT_TRUE(titled.titleVariant().isValid());
}

struct StateWithField {
    std::optional<ToolbarState> toolbar;
    int other = 0;
};
// Returns the hidden toolbar, not nullopt, so that a member that was found gives another result
// than a state with no toolbar.
struct StateWithMember {
    [[nodiscard]] std::optional<ToolbarState> toolbar() const { return ToolbarState::hidden; }
};
struct StateWithout {
    int value = 0;
};

TEST(UIStateTest, ToolbarOfAStateWithAFieldAMemberOrNone)
{
    StateWithField withField{ToolbarState(textResource(QStringLiteral("t")), std::nullopt, std::nullopt, std::nullopt)};
    EXPECT_EQ(toolbarOf(withField), withField.toolbar);
    // An optional equals a plain value only when it holds one, so this also proves that the result
    // is not empty.
    EXPECT_EQ(toolbarOf(StateWithMember{}), ToolbarState::hidden);
    EXPECT_EQ(toolbarOf(StateWithout{}), std::nullopt);
}

} // namespace
