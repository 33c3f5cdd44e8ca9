/*
 * Calls the support navigation core and checks what it leaves on the navigator it was given. The
 * harness starts with a single root screen, so one opened screen makes two configurations. The
 * screen test inspects the arguments on top of the stack, while the pop-up test shows something
 * first and then checks whether the core's request replaces it.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/support/SupportNavigationCoreImpl.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::support {
namespace {

using common::questionnaire::SupportQuestionRequest;

// The id doubles as the English text. The depth is stored as given, not worked out from the
// options.
SupportQuestionRequest node(const char* id, std::int32_t depth, std::vector<SupportQuestionRequest> options = {})
{
    common::utils::TextVariantContainer text;
    text.insert(QStringLiteral("en"), QString::fromLatin1(id));
    return {QString::fromLatin1(id), text, depth, std::nullopt, std::nullopt, std::nullopt, std::move(options)};
}

class SupportNavigationCoreTest : public ::testing::Test {
protected:
    // Must stay above core: members are built in declaration order, and core takes its navigator
    // from the harness.
    navigation::testing::RouteHarness harness{{std::make_shared<const navigation::WWRootArgs>(QStringList{})}};
    SupportNavigationCoreImpl core{harness.navigator};
};

TEST_F(SupportNavigationCoreTest, TheQuestionnaireOpensOnTopWithItsLanguageSwitchAndTheDepthItCarries)
{
    // The depth says 3 although the tree has only two levels, so the depth check below would catch
    // a value recomputed from the nesting.
    const SupportQuestionRequest request = node("root", 3, {node("a", 1)});
    core.openQuestionnaire(request, QStringLiteral("zh"));
    const auto configs = harness.configurations();
    ASSERT_EQ(configs.size(), 2U);
    const auto* args = dynamic_cast<const navigation::SupportQuestionnaireArgs*>(configs.back().get());
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->locale, QStringLiteral("zh"));
    EXPECT_EQ(args->request, request);
    EXPECT_EQ(args->request.depth, 3);
    EXPECT_TRUE(args->showLanguageOption);
    EXPECT_EQ(args->langArgs, navigation::ChangeLanguageArgs(QStringLiteral("zh"), true));
}

TEST_F(SupportNavigationCoreTest, TheWaitPopUpReplacesOneOfItsPriorityButNotAHigherOne)
{
    harness.navigator->showPopUp(navigation::SupportNewMessageArgs::instance());
    core.openCantGoToSupportPopUp();
    EXPECT_EQ(harness.popUp(), navigation::CantGoToSupportArgs::instance());

    // Takes the wait pop-up away, so the second case starts with nothing on show.
    harness.navigator->dismissPopUp();
    const auto higher = std::make_shared<const navigation::InAppUpdateArgs>(navigation::InAppUpdateArgs::Method::Force);
    harness.navigator->showPopUp(higher);
    core.openCantGoToSupportPopUp();
    EXPECT_EQ(harness.popUp(), higher);
}

} // namespace
} // namespace tanvex::app::ui::support
