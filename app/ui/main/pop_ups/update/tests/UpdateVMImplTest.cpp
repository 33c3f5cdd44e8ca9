/*
 * Tests UpdateVMImpl with real navigation stacks, loading and snackbar managers, and fakes for the
 * services around them. Each of its tests builds a Bed, taps through the view model and then moves
 * the virtual clock with at(), which also lets the started coroutines run. What followed is read
 * from the fakes' records, from the snackbars noted in snacks and from the pop-up slot. One last
 * test checks the support option of a TV on UpdateVMPreview.
 */
#include "app/ui/main/pop_ups/update/UpdateVMImpl.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/texts/AppTexts.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/ui/support/testing/SupportFakes.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

namespace co = common::coroutines;
using common::utils::Platform;
using Method = navigation::InAppUpdateArgs::Method;
using Opened = DownloadedUpdateOpener::Opened;

// Builds a question with nested options; the id is what ends up in the navigator's record, so a
// test can tell which option was taken.
common::questionnaire::SupportQuestionModel node(const char* id,
                                                 std::vector<common::questionnaire::SupportQuestionModel> options = {})
{
    common::questionnaire::SupportQuestionModel model;
    model.id = QString::fromLatin1(id);
    model.options = std::move(options);
    return model;
}

// An update prompt's view model over real stacks with the prompt in the slot, and a record of
// the snackbars, each with what had been copied by the time it showed.
struct Bed {
    // The order of the declarations below, not of this list, sets the order of construction:
    // identity, then clock, then args and the fakes.
    explicit Bed(Method method, Platform platform = Platform::MacOS)
        : identity(testing::useIdentity(platform)), args(std::make_shared<const navigation::InAppUpdateArgs>(method))
    {
        routes.navigator->showPopUp(args);
        config->links.insert(QStringLiteral("email_support"), QStringLiteral("help@site.test"));
        // An offer has to stand before the tap, as the Update action passes the manager's current
        // offer to the opener.
        updates->offerUpdate(method);
        vm = common::presentation::makeViewModel<UpdateVMImpl>(common::component::contextStub(), routes.navigator,
                                                               support, questionnaire, messages, config, loading, args,
                                                               appUtils, identity, snackBars, updates, opener);
        // Records each message as it comes through the flow, together with the texts copied by
        // that moment; a snackbar shown ahead of the copy would read "copied after copying " with
        // nothing behind it.
        recorder->launch(snackBars->message().asFlow().collect([this](const auto& message) {
            if (message) {
                snacks.append(QStringLiteral("%1 after copying %2")
                                  .arg(common::text::toString(message->text))
                                  .arg(appUtils->copied.join(u',')));
            }
        }));
    }
    ~Bed()
    {
        // The view model is released first, then the collector stops, whose callback writes to
        // snacks and reads appUtils, and last the scope the snackbar manager was given.
        vm.reset();
        recorder->cancel();
        snackScope.cancel();
    }
    // Takes a time on the clock, not a duration: at(499) followed by at(500) advances 1 ms. Times
    // must not decrease within a test.
    void at(qint64 t)
    {
        clock->advanceBy(t - clock->monotonicMs());
        co::settle(*clock);
    }

    std::shared_ptr<const testing::PlatformIdentity> identity;
    co::ScopedVirtualClock clock;
    std::shared_ptr<const navigation::InAppUpdateArgs> args;
    navigation::testing::RouteHarness routes{{std::make_shared<const navigation::FaqArgs>(QStringLiteral("a@b.test"))}};
    std::shared_ptr<testing::RecordingSupportNavigator> support =
        std::make_shared<testing::RecordingSupportNavigator>();
    std::shared_ptr<common::support::testing::FakeQuestionnaireRepository> questionnaire =
        std::make_shared<common::support::testing::FakeQuestionnaireRepository>();
    std::shared_ptr<testing::UnreadSupportRepository> messages = std::make_shared<testing::UnreadSupportRepository>();
    std::shared_ptr<common::support::testing::FakeConfigStore> config =
        std::make_shared<common::support::testing::FakeConfigStore>();
    std::shared_ptr<common::utils::LoadingIndicationManager> loading =
        std::make_shared<common::utils::LoadingIndicationManager>();
    std::shared_ptr<navigation::testing::FakeAppUtils> appUtils = std::make_shared<navigation::testing::FakeAppUtils>();
    co::CoroutineScope snackScope = co::CoroutineScope::create(true);
    std::shared_ptr<common::presentation::SnackBarManager> snackBars =
        std::make_shared<common::presentation::SnackBarManager>(
            std::make_shared<navigation::testing::FakeLocaleManager>(),
            std::make_shared<navigation::testing::FakeTextReader>(), snackScope);
    std::shared_ptr<testing::FakeAppUpdateManager> updates = std::make_shared<testing::FakeAppUpdateManager>();
    std::shared_ptr<testing::FakeDownloadedUpdateOpener> opener =
        std::make_shared<testing::FakeDownloadedUpdateOpener>();
    std::shared_ptr<UpdateVMImpl> vm;
    co::OwnedScope recorder;
    QStringList snacks;
};

TEST(UpdateVMImplTest, TheStateFollowsTheUnreadSupportMessagesFromHalfASecondOn)
{
    Bed bed(Method::Force);
    bed.messages->unread.setValue(3);
    // One millisecond before the half second, the value set at the start is still held back.
    bed.at(499);
    EXPECT_EQ(bed.vm->stateValue().unreadCount, 0);
    bed.at(500);
    EXPECT_EQ(bed.vm->stateValue().unreadCount, 3);
    // The half second counts once: the next value arrives within 100 ms of being set.
    bed.messages->unread.setValue(120);
    bed.at(600);
    EXPECT_EQ(bed.vm->stateValue().unreadCount, 120);
    EXPECT_EQ(bed.vm->stateValue().toString(), QStringLiteral("UpdateState(unreadCount=120)"));
}

TEST(UpdateVMImplTest, OnMacOSTheForcedPromptsSupportOptionCopiesTheSupportAddressThenSaysCopied)
{
    Bed bed(Method::Force, Platform::MacOS);
    EXPECT_EQ(bed.vm->supportOptionKey(), QStringLiteral("action_copy_support_email"));
    bed.vm->supportOption();
    bed.at(100);
    EXPECT_EQ(bed.appUtils->copied, QStringList({QStringLiteral("help@site.test")}));
    // The text after "copying" proves that the address had been copied before the message showed.
    EXPECT_EQ(bed.snacks, QStringList({QStringLiteral("copied after copying help@site.test")}));
    EXPECT_TRUE(bed.support->calls.isEmpty());
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("InAppUpdateArgs(updateMethod=Force)")) << "the prompt stays";

    // Without a configured address the built-in one is copied.
    bed.config->links.clear();
    // A second tap on the same view model; the address is looked up again, so the emptied config
    // takes effect.
    bed.vm->sendAction(UpdateAction::CopyEmailSupport);
    bed.at(5000);
    EXPECT_EQ(bed.appUtils->copied.last(), QStringLiteral("support@tanvex.example"));
}

TEST(UpdateVMImplTest, ElsewhereSupportOpensForTheQuestionnairesSecondOptionUnderItsLoading)
{
    const struct {
        const char* name;
        std::vector<common::questionnaire::SupportQuestionModel> options;
        const char* expected;
    } cases[] = {
        {"two options or more", {node("connection"), node("payment"), node("other")}, "support:payment"},
        {"fewer than two: support without a request", {node("connection")}, "support:-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed(Method::Force, Platform::Android);
        EXPECT_EQ(bed.vm->supportOptionKey(), QStringLiteral("support"));
        // Set after the view model is built: the questionnaire is read at the tap, not earlier.
        bed.questionnaire->root = node("root", c.options);
        QList<int> loadingsWhileOpening;
        // Counts the loadings from inside the navigator's call, which shows that support opens
        // while the loading is up, not before or after it.
        bed.support->whileOpening = [&] { loadingsWhileOpening.append(int(bed.loading->activeLoadings().size())); };
        bed.vm->supportOption();
        // Settles without moving the clock, so support has opened and the closing wait of 250 ms
        // starts at the time of the tap.
        co::settle(*bed.clock);
        EXPECT_EQ(bed.support->calls, QStringList({QString::fromLatin1(c.expected)}));
        EXPECT_EQ(loadingsWhileOpening, QList<int>({1}));
        ASSERT_TRUE(bed.loading->loadingInfo().value().has_value());
        EXPECT_EQ(bed.loading->loadingInfo().value()->message,
                  textDataOfKey(QStringLiteral("support_questionnaire_loading")));
        // The wait ends at exactly SupportLoadingTailMs: the loading is there at 249 and gone at
        // 250.
        bed.at(249);
        EXPECT_EQ(bed.loading->activeLoadings().size(), 1);
        bed.at(250);
        EXPECT_TRUE(bed.loading->activeLoadings().isEmpty());
    }
}

TEST(UpdateVMImplTest, AFailedQuestionnaireEndsTheActionAndRemovesItsLoading)
{
    Bed bed(Method::Force, Platform::Android);
    // The questionnaire fails before navigateToSupport is reached, so no call is recorded, and the
    // loading must still be cleared.
    bed.questionnaire->failure = QStringLiteral("unreadable");
    bed.vm->supportOption();
    bed.at(1000);
    EXPECT_TRUE(bed.support->calls.isEmpty());
    EXPECT_TRUE(bed.loading->activeLoadings().isEmpty());
}

TEST(UpdateVMImplTest, UpdateInstallsAndHandsOverTheDownloadARegularPromptThenCloses)
{
    // The prompt stays for two separate reasons: it is forced, or nothing could be opened and the
    // regular prompt is left for another try.
    const struct {
        const char* name;
        Method method;
        Opened opened;
        QStringList snacks;
        bool promptStays;
    } cases[] = {
        {"regular, download folder",
         Method::Regular,
         Opened::DownloadFolder,
         {QStringLiteral("update_download_folder_opened after copying ")},
         false},
        {"regular, offer page",
         Method::Regular,
         Opened::OfferPage,
         {QStringLiteral("update_page_opened after copying ")},
         false},
        {"forced, download folder",
         Method::Force,
         Opened::DownloadFolder,
         {QStringLiteral("update_download_folder_opened after copying ")},
         true},
        {"regular, nothing to open: says so",
         Method::Regular,
         Opened::Nothing,
         {QStringLiteral("update_open_failed after copying ")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed(c.method);
        bed.opener->opened = c.opened;
        bed.vm->update();
        bed.at(100);
        EXPECT_EQ(bed.updates->updates, 1);
        EXPECT_EQ(bed.opener->offers, QStringList({QStringLiteral("https://example.test/download")}));
        // An update copies nothing, hence the expected texts end right after "copying ".
        EXPECT_EQ(bed.snacks, c.snacks);
        EXPECT_EQ(bed.routes.popUp() != nullptr, c.promptStays);
    }
}

TEST(UpdateVMImplTest, LaterClosesThePrompt)
{
    Bed bed(Method::Regular);
    bed.vm->later();
    bed.at(10);
    // The harness writes an empty pop-up slot as "-".
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
    EXPECT_EQ(bed.updates->updates, 0);
}

TEST(UpdateVMTest, ATVHasNoSupportOption)
{
    // macOS alone would give the copy option; the TV flag wins over it.
    testing::useIdentity(Platform::MacOS, true);
    // The args are passed explicitly, as the preview's default is a regular offer and isForce() is
    // checked below.
    UpdateVMPreview preview(common::component::contextStub(),
                            std::make_shared<const navigation::InAppUpdateArgs>(Method::Force));
    EXPECT_EQ(preview.supportOptionKey(), QString());
    EXPECT_TRUE(preview.isForce());
}

} // namespace
} // namespace tanvex::app
