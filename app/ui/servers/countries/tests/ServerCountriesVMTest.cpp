/*
 * Tests the countries view model against a bed of fakes: a server holder, a catalogue, accounts,
 * country names, a language and a navigator with a real stack of screens. A test opens the screen,
 * changes a fake or calls an action, lets the pending work settle and then compares the state or
 * the stack. Time moves by explicit steps of the bed's clock, which makes the 500 ms and 2000 ms
 * edges exact. Grouping runs off the main thread, so its results are waited for with settleUntil
 * instead.
 */
#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the namespace of the printed type, and QString is a global
// type, so this must stay outside tanvex for failure messages to show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}

namespace tanvex::app::ui::servers {
namespace {

using common::account::AccessTier;
using common::text::TextString;
using navigation::testing::makeAccount;
using navigation::testing::makeServer;
using TabType = ServerCountriesState::TabType;

// The ids of rows, "*" after a selected one.
QStringList ids(const QList<ServerOptionItem>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        out.append(row.id + (row.selected ? QStringLiteral("*") : QString()));
    }
    return out;
}

// A country row as the screen would hand it back on a click: the code serves as both id and
// country code, there is no description, and the row is not selected.
ServerOptionItem country(const QString& code, const QString& name)
{
    return ServerOptionItem(code, TextString{name}, std::nullopt, code, false,
                            common::images::ImageData(common::icons::imageData(common::icons::AppVectorIcons::Right)));
}

// The default world has two countries. Germany has two general servers and one VIP server, the
// United States one general server, so grouping gives DE and US on the general tab and DE alone on
// the VIP tab.
class ServerCountriesVMTest : public ::testing::Test {
protected:
    ServerCountriesVMTest()
    {
        // Keys are language and country code, so the same country can be looked up under two names
        // once the language changes.
        bed.names->names = {{"en:DE", "Germany"}, {"en:US", "United States"}, {"zh:DE", "德国"}};
        bed.catalogue->servers = {makeServer("de1", "DE"), makeServer("de2", "DE"),
                                  makeServer("dev", "DE", AccessTier::Vip), makeServer("us1", "US")};
        // Set before any screen opens, so the view model finds a current list as soon as it starts
        // collecting.
        bed.holder->setModels(bed.catalogue->servers);
    }

    // Returns without waiting for the grouping, so right after it the rows are still those passed
    // in. Tests that need grouped rows use openGrouped.
    std::shared_ptr<ServerCountriesVM> open(std::optional<QString> selectedId = std::nullopt,
                                            bool personalServersAvailable = false, QList<ServerOptionItem> general = {},
                                            QList<ServerOptionItem> vip = {})
    {
        return bed.open<ServerCountriesVM>(
            std::make_shared<const navigation::ServerCountriesArgs>(std::move(selectedId), personalServersAvailable,
                                                                    std::move(general), std::move(vip)));
    }
    // Opened without rows: once the holder's list has been grouped.
    std::shared_ptr<ServerCountriesVM> openGrouped(std::optional<QString> selectedId = std::nullopt,
                                                   bool personalServersAvailable = false)
    {
        auto vm = open(std::move(selectedId), personalServersAvailable);
        // An empty general list marks the time before the first grouping, which works because the
        // default list has general servers.
        EXPECT_TRUE(bed.settleUntil([&] { return !state().general.isEmpty(); }));
        return vm;
    }
    // Reads the view model on top of the stack, so it follows the navigator and suits moments when
    // a countries screen is on top.
    ServerCountriesState state() const { return bed.top<ServerCountriesVM>()->stateValue(); }
    // The holder's list grouped and written (the state changes).
    void publish(QList<common::servers::ServerModel> models)
    {
        // The wait ends on the first difference from this snapshot, so the new list must lead to a
        // different state; publishing an equal one would fail here. The assertion leaves just this
        // helper, and the calling test goes on.
        const ServerCountriesState before = state();
        bed.holder->setModels(std::move(models));
        ASSERT_TRUE(bed.settleUntil([&] { return state() != before; }));
    }

    testing::ScreensBed bed;
};

TEST_F(ServerCountriesVMTest, StartsFromItsArgumentsWithTheGeneralTabAndSendsTheLaunch)
{
    bed.names->hold = true; // the holder's list stays in the grouping
    // FR is in no server of the holder, so finding it in the VIP rows proves that they came from
    // the arguments.
    auto vm = open(QStringLiteral("de1"), true, {country("DE", "Germany")}, {country("FR", "France")});
    const ServerCountriesState s = vm->stateValue();
    EXPECT_EQ(s.toolbar.title, textData(AppString::servers_toolbar));
    EXPECT_EQ(s.toolbar.iosBackTitle, textData(AppString::action_back));
    EXPECT_EQ(s.selectedId, QStringLiteral("de1"));
    EXPECT_EQ(ids(s.general), QStringList({"DE"}));
    EXPECT_EQ(ids(s.vip), QStringList({"FR"}));
    EXPECT_TRUE(s.personalServersAvailable);
    // Not loading although a grouping is under way: the screen starts with rows it was given.
    EXPECT_FALSE(s.isLoading);
    ASSERT_EQ(s.tabs.size(), 2);
    EXPECT_EQ(s.tabs[0].text, textData(AppString::tab_countries));
    EXPECT_TRUE(s.tabs[0].selected);
    EXPECT_EQ(s.tabs[0].tint, common::presentation::AppColors::Default.accent1);
    EXPECT_EQ(s.tabs[1].text, textData(AppString::tab_vip));
    EXPECT_FALSE(s.tabs[1].selected);
    EXPECT_EQ(s.tabs[1].tint, common::presentation::AppColors::Default.accent2);
    EXPECT_EQ(s.tabs[1].image,
              common::presentation::AnyValue(common::images::ImageData(imageData(AppFiles::ic_crown))));
    EXPECT_EQ(s.currentTab(), TabType::General);
    EXPECT_EQ(s.personalItem(), ServerOptionItem::personal(textData(AppString::title_personal_servers)));
    EXPECT_EQ(s.optimalItem(), ServerOptionItem::optimal(false)); // a server is selected
    // Sent once, and without a choice_id, unlike the optimal row's event.
    EXPECT_EQ(bed.choices("servers_screen_launch"), QStringList({"<absent>"}));
}

TEST_F(ServerCountriesVMTest, TheHoldersListIsGroupedPerTierWithTheLanguageOfTheMoment)
{
    openGrouped();
    publish({makeServer("de1", "DE"), makeServer("de2", "DE", AccessTier::General, true),
             makeServer("dev", "DE", AccessTier::Vip), makeServer("us1", "US")});
    // One selected server marks its whole country, so de2 gives "DE*". The mark belongs to the
    // tier: DE on the VIP tab stays plain, because dev is not selected.
    EXPECT_EQ(ids(state().general), QStringList({"DE*", "US"}));
    EXPECT_EQ(ids(state().vip), QStringList({"DE"}));
    EXPECT_EQ(state().general[0].title, TextString{"Germany"});
    EXPECT_EQ(state().general[1].title, TextString{"United States"});

    // A new language alone changes nothing; the next list is named in it.
    bed.locale->language.setValue(QStringLiteral("zh"));
    // Gives a regrouping the chance to happen, so that the unchanged name below means something.
    bed.settle();
    EXPECT_EQ(state().general[0].title, TextString{"Germany"});
    publish({makeServer("de1", "DE")});
    EXPECT_EQ(state().general[0].title, TextString{"德国"});
    // The new list has no VIP server, and the old VIP rows are replaced rather than kept.
    EXPECT_TRUE(state().vip.isEmpty());
}

// Rows that are ready after the user changed the tab land in the state of that moment.
TEST_F(ServerCountriesVMTest, RowsBuiltWhileTheTabChangesKeepTheNewTab)
{
    openGrouped();
    bed.names->hold = true;
    // The count of name lookups shows from outside that the grouping has begun and is now held at
    // a name. Changing the tab earlier would not test the overlap.
    const int before = bed.names->lookups;
    bed.holder->setModels({makeServer("us1", "US"), makeServer("dev", "DE", AccessTier::Vip)});
    ASSERT_TRUE(bed.settleUntil([&] { return bed.names->lookups > before; })); // grouping under way
    bed.top<ServerCountriesVM>()->changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    EXPECT_EQ(state().currentTab(), TabType::VipCountries);
    bed.names->hold = false;
    bed.names->release();
    // Waits for the exact rows, since the list is already non-empty with DE and US and a check for
    // emptiness would pass at once.
    ASSERT_TRUE(bed.settleUntil([&] { return ids(state().general) == QStringList({"US"}); }));
    EXPECT_EQ(state().currentTab(), TabType::VipCountries);
    EXPECT_EQ(ids(state().vip), QStringList({"DE"}));
}

TEST_F(ServerCountriesVMTest, TheVipTabHasNoOptimalRowAndTheGeneralTabBringsItBack)
{
    auto vm = open();
    // Opened without a selected id, so the optimal row itself is the selected one; with an id, as
    // in the first test, it is optimal(false).
    EXPECT_EQ(state().optimalItem(), ServerOptionItem::optimal(true));
    vm->changeTab(static_cast<int>(TabType::VipCountries));
    bed.settle();
    EXPECT_EQ(state().currentTab(), TabType::VipCountries);
    EXPECT_EQ(state().optimalItem(), std::nullopt);
    EXPECT_FALSE(state().tabs[0].selected);
    EXPECT_TRUE(state().tabs[1].selected);
    // The key is the selected flags in tab order, so it changes with the tab and not with the
    // rows.
    EXPECT_EQ(state().tabKey(), QVariantList({false, true}));
    vm->changeTab(static_cast<int>(TabType::General));
    bed.settle();
    EXPECT_EQ(state().optimalItem(), ServerOptionItem::optimal(true));
    EXPECT_TRUE(state().tabs[0].selected);
    EXPECT_FALSE(state().tabs[1].selected);
    // Compares just the first 41 characters: 20 for the class name, 1 for the bracket, 8 for
    // "toolbar=" and 12 for "ToolbarState".
    EXPECT_EQ(state().toString().left(41), "ServerCountriesState(toolbar=ToolbarState");
}

TEST_F(ServerCountriesVMTest, ACountryOpensItsServersOfTheCurrentTabsTier)
{
    // One general and two VIP servers in the same country, so a mix-up of tiers would show de1 in
    // the opened list.
    bed.holder->setModels({makeServer("de1", "DE"), makeServer("dev", "DE", AccessTier::Vip, true),
                           makeServer("dev2", "DE", AccessTier::Vip)});
    auto vm = open();
    vm->changeTab(static_cast<int>(TabType::VipCountries));
    // The tab must be in the state before the country is clicked, because the handler reads the
    // tier from the current tab.
    bed.settle();
    vm->selectCountry(country("DE", "Germany"));
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs", "CountryServersArgs"}));
    const auto args =
        std::dynamic_pointer_cast<const navigation::CountryServersArgs>(bed.harness->configurations().back());
    ASSERT_TRUE(args);
    EXPECT_EQ(args->countryCode, "DE");
    EXPECT_EQ(args->tier, AccessTier::Vip);
    EXPECT_EQ(args->title, TextString{"Germany"});
    EXPECT_EQ(ids(args->servers), QStringList({"dev*", "dev2"}));
    // The title of a server row is its city, not its id.
    EXPECT_EQ(args->servers[0].title, TextString{"DE city"});
    EXPECT_EQ(args->servers[0].icon, CountryIcon(CountryIcon::RegionalFlag{"DE"}));

    // A country without servers of the tier still opens, with an empty list.
    bed.harness->navigator->onBack();
    bed.settle();
    // JP is not in the holder at all, and its title is empty; neither keeps the screen from
    // opening.
    bed.top<ServerCountriesVM>()->selectCountry(country("JP", ""));
    bed.settle();
    const auto empty =
        std::dynamic_pointer_cast<const navigation::CountryServersArgs>(bed.harness->configurations().back());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->servers.isEmpty());
}

TEST_F(ServerCountriesVMTest, TheOptimalRowIsReportedSelectedAndLeaves)
{
    // A server is stored as selected at first, so the cleared value below is a real change.
    bed.catalogue->selected = QStringLiteral("de1");
    auto vm = open(QStringLiteral("de1"));
    vm->selectOptimalServer();
    // Gives up the test's own reference, so that the view model can go away once its screen is
    // popped while the action still has to finish.
    vm.reset();
    bed.settle();
    EXPECT_EQ(bed.choices("optimal_server_button_click"), QStringList({"optimal"}));
    // Exactly one store, and of no id: that is how the optimal choice is kept.
    EXPECT_EQ(bed.catalogue->stores, QList<std::optional<QString>>({std::nullopt}));
    EXPECT_EQ(bed.catalogue->selected, std::nullopt);
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));
}

TEST_F(ServerCountriesVMTest, ARefreshShowsLoadingForTwoSecondsThenReshuffles)
{
    auto vm = openGrouped();
    EXPECT_EQ(ids(state().general), QStringList({"DE", "US"}));
    vm->refresh();
    bed.settle();
    EXPECT_TRUE(state().isLoading);
    bed.advance(1000);
    vm->refresh(); // a second one while the first waits
    // 1000 + 999 = 1999 ms after the first click, one short of the end of its wait.
    bed.advance(999);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(bed.holder->refreshes, 0);
    bed.advance(1);
    // At 2000 ms just the first refresh has run; the second one, started at 1000, is still
    // waiting.
    EXPECT_EQ(bed.holder->refreshes, 1);
    EXPECT_FALSE(state().isLoading); // the first to end clears it
    // The reshuffled list comes through the holder, in its new order.
    ASSERT_TRUE(bed.settleUntil([&] { return ids(state().general) == QStringList({"US", "DE"}); }));
    // At 3000 ms the second refresh has had its own full two seconds and reshuffles again.
    // Overlapping clicks are neither merged nor cancelled.
    bed.advance(1000);
    EXPECT_EQ(bed.holder->refreshes, 2);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(ServerCountriesVMTest, ANewListClearsLoading)
{
    auto vm = openGrouped();
    vm->refresh();
    bed.settle();
    ASSERT_TRUE(state().isLoading);
    // The clock stands still here, so it is the arriving list and not the end of the two seconds
    // that clears the flag.
    publish({makeServer("us1", "US")});
    EXPECT_FALSE(state().isLoading);
}

TEST_F(ServerCountriesVMTest, ThePersonalEntryFollowsTheAccountFromHalfASecond)
{
    // A single default purchase will do, since the view model checks only whether the list is
    // empty.
    QList<common::account::AccountModel::ServerPurchaseModel> purchases(1);
    bed.accounts->current.setValue(makeAccount({}, std::nullopt, purchases));
    open(std::nullopt, false);
    bed.advance(499);
    // The account is there from the start, yet until 500 ms the value from the arguments stands.
    EXPECT_FALSE(state().personalServersAvailable);
    EXPECT_EQ(state().personalItem(), std::nullopt);
    bed.advance(1);
    EXPECT_TRUE(state().personalServersAvailable);
    // Once the flow is running, later accounts get through without further time on the clock.
    bed.accounts->current.setValue(makeAccount());
    bed.settle();
    EXPECT_FALSE(state().personalServersAvailable);
    // The account may be null; it counts as one without personal servers.
    bed.accounts->current.setValue(nullptr);
    bed.settle();
    EXPECT_FALSE(state().personalServersAvailable);
}

TEST_F(ServerCountriesVMTest, PersonalServersOpenOnlyWhenThereAreSome)
{
    bed.accounts->current.setValue(makeAccount());
    // The entry is shown by the argument although the repository has no personal servers, which is
    // the case where a click must do nothing.
    auto vm = open(std::nullopt, true);
    vm->selectPersonalServers();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs"}));

    // The account stays as it was; filling the repository's list alone makes the same click open
    // the screen.
    bed.catalogue->personal.setValue({testing::personalServer("p1", "NL", "Amsterdam", "2031-02-03 10:00:00")});
    vm->selectPersonalServers();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs", "ServerCountriesArgs", "PersonalServersArgs"}));
    const auto args =
        std::dynamic_pointer_cast<const navigation::PersonalServersArgs>(bed.harness->configurations().back());
    ASSERT_TRUE(args);
    EXPECT_EQ(ids(args->servers), QStringList({"p1"}));
}

TEST_F(ServerCountriesVMTest, TheBackButtonPopsOnlyWhenSomethingIsBelow)
{
    open();
    // The toolbar's leading action is the callback that the view model put into its initial state,
    // called here as a click would.
    state().toolbar.leadingAction->action();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"VPNArgs"}));

    // The countries screen alone on the stack stays.
    bed.harness->navigator->replaceStackWith(
        std::make_shared<const navigation::ServerCountriesArgs>(std::nullopt, false, QList<ServerOptionItem>{}));
    bed.settle();
    // The action is read again from the new top of the stack, as the first screen has already been
    // popped.
    state().toolbar.leadingAction->action();
    bed.settle();
    EXPECT_EQ(bed.screens(), QStringList({"ServerCountriesArgs"}));
}

TEST_F(ServerCountriesVMTest, TheAccountIsRefreshedAtOpeningOnTvOnly)
{
    // The fixture's bed is made without the TV flag, so opening must leave the account alone.
    open();
    bed.settle();
    EXPECT_EQ(bed.accounts->refreshes, 0);
}

// Stands outside the fixture because that one builds its bed with the default identity, and this
// case needs the TV flag from the start.
TEST(ServerCountriesVMTvTest, TheAccountIsRefreshedOnceAtOpening)
{
    testing::ScreensBed bed(true);
    bed.open<ServerCountriesVM>(
        std::make_shared<const navigation::ServerCountriesArgs>(std::nullopt, false, QList<ServerOptionItem>{}));
    // Five seconds pass to show that the refresh belongs to the opening and is not repeated.
    bed.advance(5000);
    EXPECT_EQ(bed.accounts->refreshes, 1);
}

TEST(ServerCountriesActionTest, TextForms)
{
    EXPECT_EQ(ServerCountriesAction(ServerCountriesAction::ChangeTab{TabType::VipCountries}).toString(),
              "ChangeTab(tab=VipCountries)");
    // An action without data is just its name, with no brackets.
    EXPECT_EQ(ServerCountriesAction(ServerCountriesAction::Refresh{}).toString(), "Refresh");
    // A missing description prints as null. The icon's text is taken from the same helper that
    // describes images elsewhere, so this test does not fix its wording.
    EXPECT_EQ(ServerCountriesAction(ServerCountriesAction::SelectCountry{country("DE", "Germany")}).toString(),
              "SelectCountry(country=ServerOptionItem(id=DE, title=Germany, description=null, countryCode=DE, "
              "selected=false, trailingIcon=" +
                  common::images::describe(
                      common::images::ImageData(common::icons::imageData(common::icons::AppVectorIcons::Right))) +
                  "))");
}

} // namespace
} // namespace tanvex::app::ui::servers
