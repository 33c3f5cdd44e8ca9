/*
 * Runs the real view model against fake services and checks which editions it lists, what Copy and
 * Share do with and without a link, and where back leads. Bed builds everything, starts the link
 * check and settles, so a test begins with the checked list in place. Actions run as jobs on a
 * virtual clock: a test has to settle after sending one before it looks at the clipboard, the
 * picker, the snackbars or the state.
 */
#include "app/ui/other_platforms/OtherPlatformsVMImpl.h"

#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/menu/testing/MenuFakes.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::other_platforms {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using P = AppPlatform;

// A sharing picker that answers `available` and records what it was given.
class SharingBrowser final : public common::presentation::ExternalBrowser {
public:
    bool available = false;
    QStringList shared;

    void finish() override {}
    bool openUrl(const QString&) override { return true; }
    co::Task<bool> openAndWaitUrl(QString) override { co_return true; }
    bool openMail(const QString&, const QString&) override { return true; }
    void openSettings(const QString&) override {}
    bool openSharing(const QString& text) override
    {
        // Recorded before answering, so a test can see that the picker was tried even when it
        // answers false.
        shared.append(text);
        return available;
    }
};

// An ordinary screen to lie at the bottom of the stack, so that the one under test is not the only
// one.
navigation::ScreenConfig mainScreen()
{
    return std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false));
}

// By default there are no links and a single main screen on the stack; tests pass only what
// matters to them.
struct Bed {
    explicit Bed(QMap<QString, QString> links = {}, std::vector<navigation::ScreenConfig> screens = {mainScreen()})
        : routes(std::move(screens))
    {
        // The links have to be in the store before checkLinks runs below, since the list is built
        // once from what it finds.
        config->rawLinks = std::move(links);
        vm = common::presentation::makeViewModel<OtherPlatformsVMImpl>(
            std::make_shared<common::component::DefaultComponentContext>(routes.lifecycle), config, routes.navigator,
            appUtils, browser, snackBars.manager);
        // Called by hand because the constructor does not start the check; whoever makes the view
        // model has to.
        vm->checkLinks();
        settle();
    }
    void settle()
    {
        // Moves virtual time forward first, so that work waiting on the clock becomes due, then
        // lets the remaining jobs finish. No real time is spent waiting.
        clock->advanceBy(5000);
        co::settle(*clock);
    }
    [[nodiscard]] OtherPlatformsState state() const { return vm->stateValue(); }

    // Comes first so that the virtual clock is in place before the other members are made and is
    // removed after they are gone.
    co::ScopedVirtualClock clock;
    nt::RouteHarness routes;
    std::shared_ptr<menu::testing::MenuConfigStore> config = std::make_shared<menu::testing::MenuConfigStore>();
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<SharingBrowser> browser = std::make_shared<SharingBrowser>();
    menu::testing::RecordedSnackBars snackBars;
    std::shared_ptr<OtherPlatformsVMImpl> vm;
};

const QString kIos = QStringLiteral("https://tanvex.example/web/download/ios");
const QString kWindows = QStringLiteral("https://tanvex.example/web/download/windows");

// Android is left out on purpose: the tests use it as the listed edition that has no link.
QMap<QString, QString> someLinks()
{
    return {{QStringLiteral("ios_download_link"), kIos}, {QStringLiteral("windows_download_link"), kWindows}};
}

TEST(OtherPlatformsVMImplTest, TheEditionsThatNeedALinkAreListedLastOnlyWithOneThatIsNotBlank)
{
    // The links "x" show that any text that is not blank will do; nothing checks for a real
    // address. " \t " trims to nothing and drops TV, just as "" drops Intel.
    const struct {
        const char* name;
        QMap<QString, QString> links;
        QList<P> listed;
    } cases[] = {
        {"no links", {}, {P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon}},
        {"Intel and TV",
         {{"macos_intel_download_link", "https://d.example/intel"}, {"tv_download_link", "https://d.example/tv"}},
         {P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon, P::MacOsIntel, P::TV}},
        {"a TV link of blanks",
         {{"macos_intel_download_link", "x"}, {"tv_download_link", " \t "}},
         {P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon, P::MacOsIntel}},
        {"an empty Intel link",
         {{"macos_intel_download_link", ""}, {"tv_download_link", "x"}},
         {P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon, P::TV}},
        {"the always listed need none",
         {{"ios_download_link", "x"}},
         {P::IOS, P::Android, P::Windows, P::MacOsAppleSilicon}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bed for each case, as the check runs once per view model and its list then stays.
        Bed bed(c.links);
        EXPECT_EQ(bed.state().platforms, c.listed);
        // Checking links must not mark anything as copied.
        EXPECT_EQ(bed.state().lastCopied, std::nullopt);
    }
}

TEST(OtherPlatformsVMImplTest, TheListBeforeTheCheckAndItsTextForm)
{
    // Set up by hand instead of with Bed, whose constructor would already have run the link check.
    nt::RouteHarness routes{{mainScreen()}};
    co::ScopedVirtualClock clock;
    menu::testing::RecordedSnackBars snackBars;
    const auto vm = common::presentation::makeViewModel<OtherPlatformsVMImpl>(
        std::make_shared<common::component::DefaultComponentContext>(routes.lifecycle),
        std::make_shared<menu::testing::MenuConfigStore>(), routes.navigator, std::make_shared<nt::FakeAppUtils>(),
        std::make_shared<SharingBrowser>(), snackBars.manager);
    // Without checkLinks the state is still the initial one, so the screen has four editions to
    // show from the start.
    EXPECT_EQ(vm->stateValue().platforms, alwaysListed());
    // Compares only the end, because the toolbar's text comes before it.
    EXPECT_TRUE(vm->stateValue().toString().endsWith(
        QStringLiteral("platforms=[IOS, Android, Windows, MacOsAppleSilicon], lastCopied=null)")));
}

TEST(OtherPlatformsVMImplTest, CopyPutsTheLinkOnTheClipboardMarksTheEditionAndSaysCopiedTheNextCopyMovesTheMark)
{
    Bed bed(someLinks());
    bed.vm->sendAction(OtherPlatformsAction::Copy{P::IOS});
    bed.settle();
    EXPECT_EQ(bed.appUtils->copied, QStringList{kIos});
    EXPECT_EQ(bed.state().lastCopied, P::IOS);
    EXPECT_EQ(bed.snackBars.shown, QStringList{QStringLiteral("copied")});

    bed.vm->sendAction(OtherPlatformsAction::Copy{P::Windows});
    bed.settle();
    // The fake adds each copied text to a list, so the earlier link is still there; a real
    // clipboard would hold only the second.
    EXPECT_EQ(bed.appUtils->copied, QStringList({kIos, kWindows}));
    EXPECT_EQ(bed.state().lastCopied, P::Windows);
    const QList<AppPlatformRow> rows = bed.state().rows();
    // Rows follow the listed order: 0 is iOS, which loses the mark, and 2 is Windows, which gains
    // it.
    EXPECT_FALSE(rows[0].copied) << "the first button is a copy button again";
    EXPECT_TRUE(rows[2].copied);
}

TEST(OtherPlatformsVMImplTest, CopyWithoutALinkChangesNothing)
{
    Bed bed(someLinks());
    // This first copy sets a mark, so that the failed one after it has something it could wrongly
    // clear or move.
    bed.vm->sendAction(OtherPlatformsAction::Copy{P::Windows});
    bed.settle();
    // The store has no link for Android, so the job ends before the clipboard, the mark and the
    // snackbar.
    bed.vm->sendAction(OtherPlatformsAction::Copy{P::Android});
    bed.settle();
    EXPECT_EQ(bed.appUtils->copied, QStringList{kWindows});
    EXPECT_EQ(bed.state().lastCopied, P::Windows) << "the mark stays where a link was copied";
    EXPECT_EQ(bed.snackBars.shown, QStringList{QStringLiteral("copied")});
}

TEST(OtherPlatformsVMImplTest, ABlankLinkIsCopiedAsItIs)
{
    // Two spaces are a value, so the check for a missing link lets them through. Android is always
    // listed, so its row can be tapped whatever its link holds.
    Bed bed({{QStringLiteral("android_download_link"), QStringLiteral("  ")}});
    bed.vm->sendAction(OtherPlatformsAction::Copy{P::Android});
    bed.settle();
    EXPECT_EQ(bed.appUtils->copied, QStringList{QStringLiteral("  ")});
    EXPECT_EQ(bed.state().lastCopied, P::Android);
}

TEST(OtherPlatformsVMImplTest, ShareHandsTheLinkToThePickerAndWithoutOneCopiesIt)
{
    {
        SCOPED_TRACE("a picker");
        Bed bed(someLinks());
        // The fake answers false unless told otherwise, so the cases below run without a picker.
        bed.browser->available = true;
        bed.vm->sendAction(OtherPlatformsAction::Share{P::IOS});
        bed.settle();
        EXPECT_EQ(bed.browser->shared, QStringList{kIos});
        // A link the picker took is not copied as well, and so there is no mark and no message
        // either.
        EXPECT_TRUE(bed.appUtils->copied.isEmpty());
        EXPECT_EQ(bed.state().lastCopied, std::nullopt);
        EXPECT_TRUE(bed.snackBars.shown.isEmpty());
    }
    {
        SCOPED_TRACE("no picker");
        Bed bed(someLinks());
        bed.vm->sendAction(OtherPlatformsAction::Share{P::Windows});
        bed.settle();
        // The picker was offered the link first; copying is what follows its refusal.
        EXPECT_EQ(bed.browser->shared, QStringList{kWindows});
        EXPECT_EQ(bed.appUtils->copied, QStringList{kWindows});
        EXPECT_EQ(bed.state().lastCopied, P::Windows);
        // Not only "Copied!": what was copied, and that no picker is why.
        EXPECT_EQ(bed.snackBars.shown, QStringList{QStringLiteral("other_platforms_no_picker_link_copiedWindows")});
    }
    {
        SCOPED_TRACE("no link");
        Bed bed(someLinks());
        bed.vm->sendAction(OtherPlatformsAction::Share{P::Android});
        bed.settle();
        // Without a link the picker is not even asked.
        EXPECT_TRUE(bed.browser->shared.isEmpty());
        EXPECT_TRUE(bed.appUtils->copied.isEmpty());
        EXPECT_TRUE(bed.snackBars.shown.isEmpty());
    }
}

TEST(OtherPlatformsVMImplTest, TheToolbarsBackLeavesTheScreenUnlessItIsTheOnlyOne)
{
    {
        // With one screen on the stack, back returns the stack unchanged, so the application is
        // never left without a screen.
        Bed bed({}, {navigation::OtherPlatformsArgs::instance()});
        bed.state().toolbar.leadingAction->trigger();
        bed.settle();
        EXPECT_EQ(bed.routes.screens(), QStringList{QStringLiteral("OtherPlatformsArgs")});
    }
    {
        // With two screens, back drops the last one and the main screen remains.
        Bed bed({}, {mainScreen(), navigation::OtherPlatformsArgs::instance()});
        bed.state().toolbar.leadingAction->trigger();
        bed.settle();
        EXPECT_EQ(bed.routes.screens().size(), 1);
        EXPECT_NE(bed.routes.screens().front(), QStringLiteral("OtherPlatformsArgs"));
    }
}

} // namespace
} // namespace tanvex::app::ui::other_platforms
