/*
 * Checks the view model's state and its effects without any QML, on a clock the tests move by
 * hand. The fixture fills the catalogue and the holder first; a test then opens the screen, sends
 * actions and compares rows, screens, the stored selection and the tunnel's reconnects. An action
 * only starts a coroutine, so settle or advance has to come between it and the checks. Tests that
 * leave the screen hold no pointer of their own to the view model by then.
 */
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/country_servers/CountryServersVMImpl.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it stands in the global
// namespace like QString itself. It makes failed comparisons print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::app::ui::servers {
namespace {

using common::account::AccessTier;
using common::text::TextString;
using navigation::testing::makeServer;

// Folds order, ids and check marks into one comparable list: a selected munich before an
// unselected berlin gives "munich*", "berlin".
QStringList ids(const QList<ServerOptionItem>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        out.append(row.id + (row.selected ? QStringLiteral("*") : QString()));
    }
    return out;
}

class CountryServersVMTest : public ::testing::Test {
protected:
    CountryServersVMTest()
    {
        // Three DE servers, one of them Vip, and one US server: a General screen for DE has to
        // show berlin and munich and leave out dev and us1.
        bed.catalogue->servers = {makeServer("berlin", "DE"), makeServer("munich", "DE"),
                                  makeServer("dev", "DE", AccessTier::Vip), makeServer("us1", "US")};
        bed.catalogue->servers[0].city = QStringLiteral("Berlin");
        bed.catalogue->servers[1].city = QStringLiteral("Munich");
        // The holder gets its list after the cities are filled in, since the row titles come from
        // them.
        bed.holder->setModels(bed.catalogue->servers);
    }
    std::shared_ptr<CountryServersVM> open(QList<ServerOptionItem> rows = {}, AccessTier tier = AccessTier::General)
    {
        return bed.open<CountryServersVM>(
            std::make_shared<const navigation::CountryServersArgs>(QStringLiteral("DE"), tier,
                                                                   TextString{QStringLiteral("Germany")},
                                                                   std::move(rows)));
    }
    // Reads the view model on top of the stack, so it may be called only while a country servers
    // screen is there.
    CountryServersState state() const { return bed.top<CountryServersVM>()->stateValue(); }

    // GoogleTest builds the fixture anew for each test, so one test's stack and recorded choices
    // do not reach the next.
    testing::ScreensBed bed;
};

TEST_F(CountryServersVMTest, ShowsItsArgumentsThenFollowsTheCountryFromHalfASecond)
{
    // No holder list contains "old", so its presence tells whether the rows still come from the
    // arguments.
    open({ServerOptionItem::server("old", TextString{"Old town"}, "DE", false, std::nullopt)});
    EXPECT_EQ(state().toolbar.title, TextString{"Germany"});
    EXPECT_EQ(state().toolbar.iosBackTitle, textData(AppString::action_back));
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(ids(state().servers), QStringList({"old"}));
    // The checks at 499 ms and 500 ms pin the switch to the holder's list from both sides.
    bed.advance(499);
    EXPECT_EQ(ids(state().servers), QStringList({"old"}));
    bed.advance(1);
    EXPECT_EQ(ids(state().servers), QStringList({"berlin", "munich"}));
    EXPECT_EQ(state().servers[0].title, TextString{"Berlin"});
    EXPECT_EQ(state().servers[0].description, std::nullopt);

    // The check mark moves with the holder's selection; the order is the holder's.
    auto models = bed.catalogue->servers;
    // This marks munich in a local copy, and the swap then puts it before berlin; the screen
    // learns of both only through setModels.
    models[1].selected = true;
    std::swap(models[0], models[1]);
    bed.holder->setModels(models);
    // The half second applies to the start only: here the new list arrives without advancing the
    // clock by another 500 ms.
    bed.settle();
    EXPECT_EQ(ids(state().servers), QStringList({"munich*", "berlin"}));
    EXPECT_TRUE(state().servers[0].trailingIcon.has_value());
    EXPECT_FALSE(state().servers[1].trailingIcon.has_value());
}

TEST_F(CountryServersVMTest, FollowsOnlyItsOwnTier)
{
    open({}, AccessTier::Vip);
    bed.advance(500);
    // Of the three DE servers only dev is Vip, so the country alone is not enough to be listed.
    EXPECT_EQ(ids(state().servers), QStringList({"dev"}));
}

TEST_F(CountryServersVMTest, ACityIsReportedSelectedAndTheStackGoesBackToTheMainScreen)
{
    // With the list of countries underneath, the choice has two screens to remove, which tells a
    // return to the main screen from a plain step back.
    bed.harness->navigator->push(
        std::make_shared<const navigation::ServerCountriesArgs>(std::nullopt, false, QList<ServerOptionItem>{}));
    auto vm = open();
    ASSERT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs", "CountryServersArgs"}));
    vm->selectServer(QStringLiteral("munich"));
    // Without this the test's own pointer would keep the view model alive after its screen is
    // popped.
    vm.reset();
    bed.settle();
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"munich"}));
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("munich"));
    EXPECT_EQ(bed.tunnel->reconnectedTo, QList<std::optional<QString>>({QStringLiteral("munich")}));
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(CountryServersVMTest, AnIdThatIsGoneEndsTheSameWayWithoutChangingTheSelection)
{
    // A stored selection beforehand lets the test tell "unchanged" from "never set".
    bed.catalogue->selected = QStringLiteral("berlin");
    auto vm = open();
    vm->selectServer(QStringLiteral("gone"));
    vm.reset();
    bed.settle();
    // The choice is reported even though no server has this id; the store and the tunnel are left
    // as they were.
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"gone"}));
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("berlin"));
    EXPECT_TRUE(bed.tunnel->reconnectedTo.isEmpty());
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(CountryServersVMTest, WithoutAMainScreenOnTheStackTheChoiceIsMadeAndTheScreenStays)
{
    // The screen becomes the only one on the stack, with no VPNArgs below it to return to.
    bed.harness->navigator->replaceStackWith(
        std::make_shared<const navigation::CountryServersArgs>(QStringLiteral("DE"), AccessTier::General,
                                                               TextString{QStringLiteral("Germany")},
                                                               QList<ServerOptionItem>{}));
    bed.settle();
    bed.top<CountryServersVM>()->selectServer(QStringLiteral("berlin"));
    bed.settle();
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("berlin"));
    EXPECT_EQ(bed.screens(), QStringList({"CountryServersArgs"}));
    // Its back button leaves a stack of one alone, too.
    state().toolbar.leadingAction->action();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"CountryServersArgs"}));
}

TEST_F(CountryServersVMTest, TheBackButtonRemovesOnlyThisScreen)
{
    bed.harness->navigator->push(
        std::make_shared<const navigation::ServerCountriesArgs>(std::nullopt, false, QList<ServerOptionItem>{}));
    open();
    // Back pops a single screen, unlike a choice, which also removes the list of countries.
    state().toolbar.leadingAction->action();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs"}));
}

// Two taps in a row: the first choice to finish pops the screen, which cancels what is left of
// the second. Whatever the second had begun to store is carried through to the reconnect, so
// the tunnel runs on the server the app shows as chosen.
TEST_F(CountryServersVMTest, TwoQuickTapsLeaveTheChosenServerAndTheTunnelAgreeing)
{
    // Each store takes 300 ms, so the first runs from 0 to 300 and the second from 100 to 400.
    // When the first pops the screen at 300, the second has 100 ms left.
    bed.catalogue->storeMs = 300;
    auto vm = open();
    vm->selectServer(QStringLiteral("berlin"));
    bed.advance(100);
    vm->selectServer(QStringLiteral("munich"));
    vm.reset();
    bed.advance(200); // the first store ends, and the first choice pops the screen
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("berlin"));
    bed.advance(1000); // the second store was under way when the screen went
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"berlin", "munich"}));
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("munich"));
    ASSERT_FALSE(bed.tunnel->reconnectedTo.isEmpty());
    // Only the last reconnect is compared, so an earlier one to berlin is allowed as long as the
    // tunnel ends on the stored server.
    EXPECT_EQ(bed.tunnel->reconnectedTo.last(), bed.catalogue->selected);
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(CountryServersVMTest, ARefreshShowsLoadingForTwoSecondsAndThenReshuffles)
{
    auto vm = open();
    bed.advance(500);
    ASSERT_EQ(ids(state().servers), QStringList({"berlin", "munich"}));
    vm->refresh();
    bed.settle();
    EXPECT_TRUE(state().isLoading);
    // One millisecond short of the 2000, loading must still show and the holder must be untouched;
    // the next millisecond changes both.
    bed.advance(1999);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(bed.holder->refreshes, 0);
    bed.advance(1);
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(bed.holder->refreshes, 1);
    // The view model does not reorder rows itself, so the swapped order shows that it took over
    // the holder's reshuffled list.
    EXPECT_EQ(ids(state().servers), QStringList({"munich", "berlin"}));
}

TEST_F(CountryServersVMTest, LeavingWithinTwoSecondsOfARefreshRefreshesNothing)
{
    auto vm = open();
    vm->refresh();
    vm.reset();
    bed.advance(1000);
    bed.harness->navigator->onBack();
    // Together with the 1000 ms before leaving, this goes well past the 2000 ms wait, so a refresh
    // that outlived the screen would be counted.
    bed.advance(5000);
    EXPECT_EQ(bed.holder->refreshes, 0);
}

TEST(CountryServersPreviewTest, IsTitledUsaAndLoadingWithoutRows)
{
    testing::useIdentity(false);
    auto preview = CountryServersVM::Preview::instance();
    EXPECT_EQ(preview->stateValue().toolbar.title, TextString{"USA"});
    EXPECT_TRUE(preview->stateValue().isLoading);
    EXPECT_TRUE(preview->stateValue().servers.isEmpty());
    // The id is given here; a missing one would be printed as null.
    EXPECT_EQ(CountryServersAction(CountryServersAction::SelectServer{QStringLiteral("a")}).toString(),
              "SelectServer(id=a)");
}

} // namespace
} // namespace tanvex::app::ui::servers
