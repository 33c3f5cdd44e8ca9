/*
 * Tests the view model in virtual time: which rows it shows and when, how long the loading
 * indicator stays, and what a choice or the back button does to the stack. The fixture's account
 * refresh lasts 1000 ms, and the expected times build on that. Tests act on the fake repositories
 * or the view model, let the bed settle or advance, then read the state of the top screen. Nothing
 * sleeps in real time, so limits can be checked to the millisecond.
 */
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/model/PersonalServerItem.h"
#include "app/ui/servers/personal_servers/PersonalServersVMImpl.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/TimeUtils.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Sits in the global namespace because QString does: the test library finds PrintTo by the
// namespace of the argument's type.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::app::ui::servers {
namespace {

using common::coroutines::Task;
using common::text::TextString;

// Folds the id and the selected flag into one text, so one comparison covers order, count and
// selection: p1 selected and p2 not gives "p1*", "p2".
QStringList ids(const QList<ServerOptionItem>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        out.append(row.id + (row.selected ? QStringLiteral("*") : QString()));
    }
    return out;
}

// Leaves catalogue->personal alone, so each test decides when the repository gets its bundles. The
// state is read through the top of the stack, which lets a test drop its own pointer to the view
// model.
class PersonalServersVMTest : public ::testing::Test {
protected:
    PersonalServersVMTest()
    {
        amsterdam = testing::personalServer("p1", "NL", "Amsterdam", "2031-02-03 10:00:00", true);
        tokyo = testing::personalServer("p2", "JP", "Tokyo", "2032-07-08 10:00:00");
        bed.catalogue->servers = {amsterdam.model, tokyo.model};
        // The account refresh takes a second.
        bed.accounts->refreshBlock = []() -> Task<void> { co_await common::coroutines::delay(1000); };
    }
    std::shared_ptr<PersonalServersVM> open(QList<ServerOptionItem> rows)
    {
        return bed.open<PersonalServersVM>(std::make_shared<const navigation::PersonalServersArgs>(std::move(rows)));
    }
    PersonalServersState state() const { return bed.top<PersonalServersVM>()->stateValue(); }
    bool loadingShown() const { return bed.loading->loadingInfo().value().has_value(); }

    testing::ScreensBed bed;
    common::servers::PersonalServerBundleModel amsterdam;
    common::servers::PersonalServerBundleModel tokyo;
};

TEST_F(PersonalServersVMTest, ShowsItsArgumentsThenFollowsTheRepositoryFromHalfASecond)
{
    const auto first = toPersonalServerItem(amsterdam, TextString{"Amsterdam"});
    open({first});
    EXPECT_EQ(state().toolbar.title, textData(AppString::title_personal_servers));
    EXPECT_EQ(state().toolbar.iosBackTitle, textData(AppString::action_back));
    EXPECT_EQ(ids(state().servers), QStringList({"p1*"}));
    // The repository has both servers at once, yet the rows of the arguments must stand at 499 ms
    // and give way at 499 + 1 = 500 ms.
    bed.catalogue->personal.setValue({amsterdam, tokyo});
    bed.advance(499);
    EXPECT_EQ(ids(state().servers), QStringList({"p1*"}));
    bed.advance(1);
    EXPECT_EQ(ids(state().servers), QStringList({"p1*", "p2"}));
    EXPECT_EQ(state().servers[1].title, TextString{"Tokyo"});
    EXPECT_EQ(state().servers[1].icon, CountryIcon(CountryIcon::RegionalFlag{"JP"}));
    EXPECT_EQ(state().servers[1].description,
              textDataWithArgs(AppString::personal_server_expire_date,
                               {common::utils::toDateString(*tokyo.purchase.endAt, QStringLiteral("yyyy-MM-dd"))}));

    // An empty list later empties the rows.
    bed.catalogue->personal.setValue({});
    // The clock is not moved here: the half second applies to the start, and later lists show as
    // soon as the pending work has run.
    bed.settle();
    EXPECT_TRUE(state().servers.isEmpty());
}

TEST_F(PersonalServersVMTest, OpenedWithRowsItRefreshesTheAccountWithoutTheIndicator)
{
    open({toPersonalServerItem(amsterdam, TextString{"Amsterdam"})});
    EXPECT_EQ(bed.accounts->refreshes, 1);
    EXPECT_FALSE(loadingShown());
    // 5000 ms is longer than the refresh and the longest wait together (1000 + 3000), so an
    // indicator that came late would have had its chance.
    bed.advance(5000);
    EXPECT_FALSE(loadingShown());
}

// Opened without rows, the global indicator covers the refresh and then, for at most 3 s, the
// wait for servers that are not none.
struct EmptyOpening {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    qint64 serversAtMs; // when the repository first has servers; -1: never
    // The first moment without the indicator, counted from the opening.
    qint64 indicatorEndsAtMs;
};

void PrintTo(const EmptyOpening& c, std::ostream* os)
{
    *os << c.name;
}

class PersonalServersEmptyOpening : public PersonalServersVMTest, public ::testing::WithParamInterface<EmptyOpening> {};

TEST_P(PersonalServersEmptyOpening, ShowsTheIndicatorForTheRefreshAndAtMostThreeSecondsMore)
{
    const EmptyOpening c = GetParam();
    open({});
    EXPECT_EQ(bed.accounts->refreshes, 1);
    EXPECT_TRUE(loadingShown());
    qint64 now = 0;
    // Checks from 0 to 5950 ms in steps of 50. The arrival is matched with ==, so serversAtMs must
    // be a multiple of 50 or the servers never come.
    for (; now < 6000; now += 50) {
        if (c.serversAtMs >= 0 && now == c.serversAtMs) {
            bed.catalogue->personal.setValue({tokyo});
            // Lets the view model see the servers before the check of the same moment: with an
            // arrival at 2500 the indicator must already be gone at 2500.
            bed.settle();
        }
        ASSERT_EQ(loadingShown(), now < c.indicatorEndsAtMs) << "at " << now << " ms";
        bed.advance(50);
    }
}

// The refresh ends at 1000. Without servers the full wait follows, to 4000; servers at 2500 fall
// inside the wait and end it there; servers at 200 are found when the wait begins, so it takes no
// time.
INSTANTIATE_TEST_SUITE_P(Cases, PersonalServersEmptyOpening,
                         ::testing::Values(EmptyOpening{"servers_never_come", -1, 1000 + 3000},
                                           EmptyOpening{"servers_come_after_the_refresh", 2500, 2500},
                                           EmptyOpening{"servers_are_there_when_the_refresh_ends", 200, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersonalServersVMTest, LeavingTheScreenTakesTheIndicatorAway)
{
    open({});
    // 100 ms is well inside the refresh of 1000, so the screen is left while the indicator's work
    // is still suspended. The indicator is global and would outlast the screen if that work did
    // not end with it.
    bed.advance(100);
    ASSERT_TRUE(loadingShown());
    bed.harness->navigator->onBack();
    bed.settle();
    EXPECT_FALSE(loadingShown());
}

TEST_F(PersonalServersVMTest, AChosenRowIsReportedSelectedAndTheStackGoesBackToTheMainScreen)
{
    auto vm = open({toPersonalServerItem(tokyo, TextString{"Tokyo"})});
    vm->selectServer(QStringLiteral("p2"));
    // The test gives up its reference before the stack goes back, so it does not keep the view
    // model alive through the pop.
    vm.reset();
    bed.settle();
    EXPECT_EQ(bed.choices("server_selected"), QStringList({"p2"}));
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("p2"));
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(PersonalServersVMTest, AChoiceWithoutAnIdSelectsTheOptimalServer)
{
    // Starts from a selected server, so the empty selection at the end can only come from the
    // choice.
    bed.catalogue->selected = QStringLiteral("p1");
    auto vm = open({});
    vm->selectServer(QString());
    vm.reset();
    bed.settle();
    // An empty text means that the event carries a choice_id with nothing in it; a missing one
    // would read "<absent>". The single entry in stores shows that the empty choice was written
    // once, not skipped.
    EXPECT_EQ(bed.choices("server_selected"), QStringList({""}));
    EXPECT_EQ(bed.catalogue->stores, QList<std::optional<QString>>({std::nullopt}));
    EXPECT_EQ(bed.catalogue->selected, std::nullopt);
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(PersonalServersVMTest, TheBackButtonOnAStackOfOneDoesNothing)
{
    // Takes the main screen off the stack, which leaves this screen with nothing under it.
    bed.harness->navigator->replaceStackWith(
        std::make_shared<const navigation::PersonalServersArgs>(QList<ServerOptionItem>{}));
    bed.settle();
    state().toolbar.leadingAction->action();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"PersonalServersArgs"}));
    // ... and a choice is made while the screen stays (no main screen to go back to).
    bed.top<PersonalServersVM>()->selectServer(QStringLiteral("p1"));
    bed.settle();
    EXPECT_EQ(bed.catalogue->selected, QStringLiteral("p1"));
    EXPECT_EQ(bed.screens(), QStringList({"PersonalServersArgs"}));
}

TEST(PersonalServersPreviewTest, IsTitledUsaWithoutRows)
{
    // No ScreensBed is made here, so the identity that its constructor would set is set by hand.
    testing::useIdentity(false);
    const auto state = PersonalServersVM::Preview::instance()->stateValue();
    EXPECT_EQ(state.toolbar.title, TextString{"USA"});
    EXPECT_EQ(state.toolbar.iosBackTitle, TextString{"USA"});
    EXPECT_TRUE(state.servers.isEmpty());
    EXPECT_EQ(PersonalServersAction(PersonalServersAction::SelectServer{std::nullopt}).toString(),
              "SelectServer(id=null)");
}

} // namespace
} // namespace tanvex::app::ui::servers
