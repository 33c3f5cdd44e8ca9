// The websites view model over the real repository, DAO and database file, on virtual time, in a
// stack whose websites entry gets the real view model.
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/websites/viewmodels/WebsitesVMImpl.h"
#include "common/core/app/App.h"
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/websites/dao/WebsitesDao_Impl.h"
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"

#include <QThreadPool>

#include <gmock/gmock.h>

#include <stdexcept>

namespace tanvex::app::ui::websites {
namespace {

namespace co = common::coroutines;
using co::Task;
using common::presentation::SnackBarInfo;
using common::text::TextString;
using common::websites::EditSiteResult;
using common::websites::WebsiteModel;
using navigation::testing::RouteHarness;

// The real repository, whose operations can be made to throw once.
class FlakyRepository final : public common::websites::WebsitesRepository {
public:
    // The wrapped repository does the real work; this class only decides whether a call gets that
    // far.
    explicit FlakyRepository(std::shared_ptr<common::websites::WebsitesRepository> real) : m_real(std::move(real)) {}

    bool throwNext = false;

    // Watching the list never fails on purpose: throwNext is left alone here and waits for the
    // next add, delete or edit.
    [[nodiscard]] co::Flow<QList<WebsiteModel>> webSites() const override { return m_real->webSites(); }
    Task<bool> addNewSite(QString url) override
    {
        // This runs inside the coroutine, so the error reaches the caller through co_await, and
        // the real repository is not called.
        failIfAsked();
        co_return co_await m_real->addNewSite(std::move(url));
    }
    Task<void> deleteSite(QString id) override
    {
        failIfAsked();
        co_await m_real->deleteSite(std::move(id));
    }
    Task<EditSiteResult> editSite(QString id, QString url, QString title) override
    {
        failIfAsked();
        co_return co_await m_real->editSite(std::move(id), std::move(url), std::move(title));
    }

private:
    void failIfAsked()
    {
        // The flag is cleared before the throw, so exactly one call fails and the same action can
        // be sent again with success.
        if (std::exchange(throwNext, false)) {
            throw std::runtime_error("database gone");
        }
    }

    std::shared_ptr<common::websites::WebsitesRepository> m_real;
};

// Sets up the stored data, the fakes and a one-screen route for each test. The screen under test
// writes through `repository`, while the tests prepare and check data through `stored`; both end
// in the same database.
class WebsitesVMTest : public common::database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        // Errors that end a view model's task arrive here instead of failing the test, so a test
        // can check for them by their text.
        common::app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                nonFatal.append(QString::fromUtf8(ex.what()));
            }
        });
        // What the screen shows and when, in one log: snackbars and the add field's event.
        m_watch->launch([this]() -> Task<void> {
            co_await snackBar->message().asFlow().collect([this](std::optional<SnackBarInfo> m) {
                // Empty values are skipped, so the log holds only messages that were shown. An
                // entry reads like "snackbar Error websites_invalid_address", the text being the
                // resource name that the fake reader gives.
                if (m) {
                    log.append(QStringLiteral("snackbar %1 %2")
                                   .arg(m->type == SnackBarInfo::Success ? "Success" : "Error",
                                        common::text::toString(m->text)));
                }
            });
        });
    }
    void TearDown() override
    {
        // The order matters. The collectors stop before the objects they listen to go, the screen
        // goes while the database is still there, and the sink is cleared last because it writes
        // to this fixture and the steps before it may still report an error.
        m_watch->cancel();
        routes.reset();
        TempDatabase::TearDown();
        common::app::setNonFatalSink({});
    }

    // Opens the screen with `sites` as its arguments, alone on the stack or above the splash
    // screen; its events go to the log.
    std::shared_ptr<WebsitesVM> open(QList<WebsitesItem> sites, bool aboveSplash = false)
    {
        // Each call builds a new harness, so a test may open the screen twice and starts with a
        // fresh stack each time.
        routes = std::make_unique<RouteHarness>(
            std::vector<RouteHarness::ScreenPtr>{navigation::CNSplashArgs::instance()},
            [this](const RouteHarness::ScreenPtr& c,
                   std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
                auto args = std::dynamic_pointer_cast<const navigation::WebsitesArgs>(c);
                // Only the websites entry gets a view model. The check also keeps the splash entry
                // from reaching `routes` below, which is still null while the first harness is
                // being built.
                if (!args) {
                    return nullptr;
                }
                // The view model gets the flaky repository, not `stored`, so throwNext affects the
                // screen's actions and not the test's own writes.
                return common::presentation::makeViewModel<WebsitesVMImpl>(std::move(context), args, routes->navigator,
                                                                           repository, snackBar, browser);
            });
        const RouteHarness::ScreenPtr args = std::make_shared<const navigation::WebsitesArgs>(std::move(sites));
        using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
        routes->stackNavigation->navigate(
            [args, aboveSplash](const Configs& stack) {
                // Starting from an empty list drops the splash screen, which leaves [websites];
                // otherwise the result is [splash, websites].
                Configs next = aboveSplash ? stack : Configs{};
                next.push_back(args);
                return next;
            },
            {});
        auto made = vm();
        // Only the event stream is captured. Capturing `made` would keep the view model alive
        // after its stack entry goes, and TheListStopsWithTheScreen would fail.
        m_watch->launch([this, events = made->events()]() -> Task<void> {
            co_await events.asFlow().collect(
                [this](WebsitesEvent e) { log.append(QStringLiteral("event ") + e.toString()); });
        });
        // The collector is launched before this, so it is listening by the time a test sends its
        // first action.
        settle();
        return made;
    }
    [[nodiscard]] std::shared_ptr<WebsitesVM> vm() const
    {
        // Gives null when the top entry is not the websites screen. The helpers ids() and titles()
        // do not check for that, so they need the screen to be on top.
        return std::dynamic_pointer_cast<WebsitesVM>(routes->stack->current().active().instance);
    }
    [[nodiscard]] QStringList ids() const
    {
        QStringList out;
        for (const WebsitesItem& row : vm()->stateValue().websites) {
            out.append(row.id);
        }
        return out;
    }
    [[nodiscard]] QStringList titles() const
    {
        QStringList out;
        for (const WebsitesItem& row : vm()->stateValue().websites) {
            out.append(common::text::toString(row.title));
        }
        return out;
    }

    // Lets what is ready happen: posted work, the database's background work and due timers.
    void settle()
    {
        // Work finished on the pool posts results back, and those may start more pool work, such
        // as a write followed by a fresh read of the list. One round would stop halfway; four
        // cover the chains these tests set off.
        for (int i = 0; i < 4; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            co::settle(*m_clock);
        }
    }
    void advance(qint64 ms)
    {
        // Settling first lets waiting code set its timers before the clock moves; otherwise a
        // delay would be counted from the later time. The second settle runs what came due.
        settle();
        m_clock->advanceBy(ms);
        settle();
    }
    // Runs a repository step to its end (the test's own writes, behind the screen's back).
    template <class T>
    T direct(Task<T> task)
    {
        // The value is kept until the list change caused by the step has reached the screen, so a
        // test can check the rows right after the call.
        T value = await(std::move(task));
        settle();
        return value;
    }
    // A task without a result needs its own overload, as there is no value to hold while settling.
    void direct(Task<void> task)
    {
        await(std::move(task));
        settle();
    }

    // Member initialisers run before SetUp, so the database must already exist once the base
    // fixture is constructed. The members below build on one another in order: dao, then stored,
    // then repository.
    std::shared_ptr<common::websites::WebsitesDao> dao = std::make_shared<common::websites::WebsitesDao_Impl>(*db);
    std::shared_ptr<common::settings::SettingsStore> settings = std::make_shared<common::settings::SettingsStoreImpl>(
        std::make_shared<common::settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<common::websites::WebSitesRepositoryImpl> stored =
        std::make_shared<common::websites::WebSitesRepositoryImpl>(dao,
                                                                   std::make_shared<common::websites::WebsiteParser>(),
                                                                   settings);
    std::shared_ptr<FlakyRepository> repository = std::make_shared<FlakyRepository>(stored);
    std::shared_ptr<navigation::testing::FakeExternalBrowser> browser =
        std::make_shared<navigation::testing::FakeExternalBrowser>();
    std::shared_ptr<common::presentation::SnackBarManager> snackBar =
        std::make_shared<common::presentation::SnackBarManager>(
            std::make_shared<navigation::testing::FakeLocaleManager>(),
            std::make_shared<navigation::testing::FakeTextReader>(), *scope);
    QStringList log;
    QStringList nonFatal;
    std::unique_ptr<RouteHarness> routes;
    // Holds the test's own collectors, apart from the view model's scope, so they outlast a screen
    // that is popped.
    co::OwnedScope m_watch;
};

// Needs no view model: the function alone decides the first state, and an empty callback is enough
// because back is never pressed.
TEST_F(WebsitesVMTest, InitialStateFromEmptyArguments)
{
    const WebsitesState state =
        initialWebsitesState(navigation::WebsitesArgs(QList<WebsitesItem>{}), common::presentation::Callback());
    EXPECT_TRUE(state.websites.isEmpty());
    EXPECT_EQ(state.toolbar.title, textData(AppString::websites_toolbar));
    EXPECT_EQ(state.toolbar.iosBackTitle, textData(AppString::websites_toolbar));
    ASSERT_TRUE(state.toolbar.leadingAction.has_value());
    EXPECT_FALSE(state.toolbar.trailingAction.has_value());
}

TEST_F(WebsitesVMTest, ShowsItsArgumentsForHalfASecondThenTheStoredSites)
{
    // The stored list differs from the argument row on purpose, so the checks can tell which of
    // the two is on screen.
    direct(stored->execute()); // the six defaults
    open({WebsitesItem::swag()});
    // Stored after the screen opened, before it follows the repository.
    advance(1);
    ASSERT_TRUE(direct(stored->addNewSite(QStringLiteral("example.com"))));
    // 1 + 498 = 499 ms since opening, one short of the half second, so the row from the arguments
    // must still be there although a site was stored meanwhile.
    advance(498);
    EXPECT_EQ(ids(), QStringList{"swag"});
    advance(1);
    // At 500 ms the stored list takes over: six defaults and the added site make seven. The newest
    // comes first, and the write made before the switch is not lost.
    ASSERT_EQ(ids().size(), 7) << ids().join(u',').toStdString();
    EXPECT_EQ(titles().first(), "Example");
    EXPECT_TRUE(titles().contains("Facebook")) << titles().join(u',').toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();

    // From then on every change shows.
    ASSERT_TRUE(direct(stored->addNewSite(QStringLiteral("news.example.org"))));
    // The clock is not moved here: after the first half second a change shows without a further
    // wait.
    EXPECT_EQ(titles().first(), "News");
}

TEST_F(WebsitesVMTest, AddRefusesWhatIsNoWebAddressAndSaysSo)
{
    open({});
    // Passes the half second, so the screen follows the repository from here on. Without this the
    // row checks would look at the arguments only.
    advance(500);
    vm()->sendAction(WebsitesAction::Add{QStringLiteral("ftp://a.com")});
    settle();
    // Comparing the whole log also shows that no add event was sent. The defaults were not stored
    // in this test, so an empty list means that nothing was written.
    EXPECT_EQ(log, QStringList{"snackbar Error websites_invalid_address"});
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(WebsitesVMTest, AddStoresTheTypedAddressThenTellsTheFieldOnce)
{
    direct(stored->execute());
    open({});
    advance(500);
    vm()->sendAction(WebsitesAction::Add{QStringLiteral(" www.example.com ")});
    settle();
    // The snackbar shows on the manager's own loop, so the two may reach the log in either order.
    EXPECT_THAT(log, ::testing::UnorderedElementsAre("snackbar Success websites_successful_save",
                                                     "event SiteAddedSuccessfully"));
    // Six defaults and the new site; the screen received it through the repository's list, since
    // adding does not touch the rows directly.
    ASSERT_EQ(ids().size(), 7);
    EXPECT_EQ(titles().first(), "Example");
    EXPECT_EQ(vm()->stateValue().websites.first().url, "https://www.example.com");
    // The stored site's web icon.
    EXPECT_TRUE(std::holds_alternative<common::images::ImageFromWeb>(vm()->stateValue().websites.first().icon));
}

TEST_F(WebsitesVMTest, EditStoresTheNewTitleAndAddressKeepingThePresetIcon)
{
    direct(stored->execute());
    open({});
    advance(500);
    vm()->sendAction(WebsitesAction::Edit{"youtube", "Tube", "m.youtube.com"});
    settle();
    const auto& rows = vm()->stateValue().websites;
    const auto edited = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.id == "youtube"; });
    ASSERT_NE(edited, rows.end());
    EXPECT_EQ(edited->title, common::text::TextData(TextString{"Tube"}));
    EXPECT_EQ(edited->url, "https://m.youtube.com");
    // The icon must still be the preset's although both title and address changed. The empty log
    // checked below shows that a successful edit is silent.
    EXPECT_EQ(edited->icon, WebsitesItem::youtube().icon);
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
}

TEST_F(WebsitesVMTest, AnEditThatIsRefusedSaysSoAndTheRowStays)
{
    direct(stored->execute());
    open({});
    advance(500);
    const WebsitesState before = vm()->stateValue();
    // The title is valid and only the address is not, so comparing the whole state also shows that
    // an edit is never stored by half.
    vm()->sendAction(WebsitesAction::Edit{"google", "Evil", "javascript:x"});
    settle();
    EXPECT_EQ(log, QStringList{"snackbar Error websites_invalid_address"});
    EXPECT_EQ(vm()->stateValue(), before);
}

TEST_F(WebsitesVMTest, EditOfASiteThatIsGoneDoesNothing)
{
    direct(stored->execute());
    open({});
    advance(500);
    // Removed behind the screen's back, as if the row had gone between the user opening the edit
    // and saving it.
    direct(stored->deleteSite(QStringLiteral("twitter")));
    const WebsitesState before = vm()->stateValue();
    ASSERT_FALSE(ids().contains("twitter"));
    // Even with an address that would be refused: the site is not there to change.
    vm()->sendAction(WebsitesAction::Edit{"twitter", "X", "ftp://x.com"});
    vm()->sendAction(WebsitesAction::Edit{"twitter", "X", "x.com"});
    settle();
    EXPECT_EQ(vm()->stateValue(), before);
    // An empty log shows that the missing site is noticed before the address is judged; in the
    // other order the ftp address would have raised an error message.
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
    // Asks the repository directly, so the silence above is tied to NoSuchSite and not to an
    // action that was never carried out.
    EXPECT_EQ(direct(stored->editSite("twitter", "x.com", "X")), EditSiteResult::NoSuchSite);
}

TEST_F(WebsitesVMTest, DeleteRemovesTheRowAtOnce)
{
    direct(stored->execute());
    open({});
    advance(500);
    vm()->sendAction(WebsitesAction::Delete{"instagram"});
    settle();
    // Six defaults less one. Settling alone is enough, without moving the clock, because the list
    // is already being followed.
    EXPECT_EQ(ids().size(), 5);
    EXPECT_FALSE(ids().contains("instagram"));
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
}

TEST_F(WebsitesVMTest, OpenGoesToTheBrowserAndNothingElse)
{
    // The clock stays where it is, so the row shown is still the one from the arguments and the
    // state can be compared as a whole.
    open({WebsitesItem::google()});
    const WebsitesState before = vm()->stateValue();
    vm()->sendAction(WebsitesAction::Open{"https://www.google.com"});
    settle();
    EXPECT_EQ(browser->urls, QStringList{"https://www.google.com"});
    EXPECT_EQ(vm()->stateValue(), before);
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
}

TEST_F(WebsitesVMTest, BackPopsTheStackAndAStackOfOneStays)
{
    open({});
    vm()->stateValue().toolbar.leadingAction->action();
    settle();
    // Popping [websites] hands back the same stack, so the entry and its view model are both still
    // there.
    EXPECT_EQ(routes->configurations().size(), 1U);
    ASSERT_NE(vm(), nullptr);

    // A second harness, now with [splash, websites], where the same button must leave the splash
    // screen alone on the stack.
    open({}, true);
    vm()->stateValue().toolbar.leadingAction->action();
    settle();
    EXPECT_EQ(routes->screens(), QStringList{"CNSplashArgs"});
}

TEST_F(WebsitesVMTest, AFailingRepositoryEndsOnlyThatAction)
{
    direct(stored->execute());
    open({});
    advance(500);
    // Set only after the screen has settled, so the delete below is the call that uses it up.
    repository->throwNext = true;
    vm()->sendAction(WebsitesAction::Delete{"google"});
    settle();
    // The error goes to the non-fatal sink and not to the user: the row stays and no snackbar
    // shows.
    EXPECT_EQ(nonFatal, QStringList{"database gone"});
    EXPECT_TRUE(ids().contains("google"));
    EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();

    // The flag has cleared itself, so the same delete now works. The add sent right behind it,
    // without settling in between, shows that the scope still takes several tasks after one has
    // failed.
    vm()->sendAction(WebsitesAction::Delete{"google"});
    vm()->sendAction(WebsitesAction::Add{QStringLiteral("example.com")});
    settle();
    EXPECT_FALSE(ids().contains("google"));
    EXPECT_EQ(titles().first(), "Example");
    // The snackbar shows on the manager's own loop, so the two may reach the log in either order.
    EXPECT_THAT(log, ::testing::UnorderedElementsAre("snackbar Success websites_successful_save",
                                                     "event SiteAddedSuccessfully"));
}

TEST_F(WebsitesVMTest, TheListStopsWithTheScreen)
{
    direct(stored->execute());
    // The splash screen below lets back really remove the entry, and the wait that follows makes
    // sure the list is being followed when the screen goes.
    open({}, true);
    advance(500);
    // The pointer returned by open() was dropped and this one is weak, so the test does not keep
    // the view model alive itself.
    const std::weak_ptr<WebsitesVM> weak = vm();
    vm()->stateValue().toolbar.leadingAction->action();
    settle();
    // The stack held the only reference: the view model went with its entry.
    EXPECT_TRUE(weak.expired());
    // A write after the screen has gone makes the repository report a new list. An update still
    // running for the old screen would show up as an error in nonFatal.
    ASSERT_TRUE(direct(stored->addNewSite(QStringLiteral("example.com"))));
    EXPECT_TRUE(nonFatal.isEmpty()) << nonFatal.join(u'|').toStdString();
}

} // namespace
} // namespace tanvex::app::ui::websites
