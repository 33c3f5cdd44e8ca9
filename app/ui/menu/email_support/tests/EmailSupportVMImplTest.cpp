/*
 * Runs the real view model against fakes for the clipboard, the support navigator and the snack
 * bars, with a navigator from the route harness. Each test builds a Bed, sends actions, moves
 * virtual time on and then compares what the fakes recorded and which pop-up the slot shows.
 */
#include "app/ui/menu/email_support/EmailSupportVMImpl.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/testing/MenuFakes.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::menu {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;

// The text is read as Latin-1, which is enough for the plain ASCII addresses used here.
std::shared_ptr<const navigation::EmailSupportArgs> emailArgs(const char* address)
{
    return std::make_shared<const navigation::EmailSupportArgs>(QString::fromLatin1(address));
}

// An e-mail support pop-up shown in the slot of a navigator over real stacks.
struct Bed {
    // The pop-up is shown before its view model is made, and both get the same args object, so the
    // slot already holds what Close looks for.
    explicit Bed(const char* address = "help@tanvex.example")
    {
        args = emailArgs(address);
        routes.navigator->showPopUp(args);
        vm = common::presentation::makeViewModel<EmailSupportVMImpl>(
            std::make_shared<common::component::DefaultComponentContext>(routes.lifecycle), args, routes.navigator,
            appUtils, support, snackBars.manager);
    }
    // Nothing waits in real time: the virtual clock jumps ahead by ms and is then settled, so work
    // that has come due is finished before the next check.
    void later(qint64 ms)
    {
        clock->advanceBy(ms);
        co::settle(*clock);
    }

    // Declared first, so the virtual clock is in place before the harness and fakes are built and
    // outlives them all; vm comes last and is released first.
    co::ScopedVirtualClock clock;
    nt::RouteHarness routes{{std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false))}};
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<app::testing::RecordingSupportNavigator> support =
        std::make_shared<app::testing::RecordingSupportNavigator>();
    testing::RecordedSnackBars snackBars;
    std::shared_ptr<const navigation::EmailSupportArgs> args;
    std::shared_ptr<EmailSupportVMImpl> vm;
};

TEST(EmailSupportVMImplTest, ShowsTheAddressOfItsConfigurationAndKeepsIt)
{
    Bed bed("help@tanvex.example");
    EXPECT_EQ(bed.vm->stateValue().toString(), QStringLiteral("EmailSupportState(emailLink=help@tanvex.example)"));
    EXPECT_EQ(common::presentation::toolbarOf(bed.vm->stateValue()), std::nullopt);
    bed.vm->onDismiss();
    // Gives a delayed dismissal time to show up; without the wait, the slot check below could pass
    // too early.
    bed.later(1000);
    EXPECT_EQ(bed.vm->stateValue().emailLink, QStringLiteral("help@tanvex.example"));
    EXPECT_EQ(bed.routes.shownPopUp(), bed.args->toString()) << "onDismiss does nothing more";
}

TEST(EmailSupportVMImplTest, CopyPutsTheAddressOnTheClipboardAndSaysCopiedEachTimeWhileThePopUpStays)
{
    Bed bed("help@tanvex.example");
    bed.vm->sendAction(EmailSupportAction::Copy);
    // Checked before the clock moves, which proves that the copy happens inside sendAction and not
    // in a later job.
    EXPECT_EQ(bed.appUtils->copied, QStringList{QStringLiteral("help@tanvex.example")})
        << "copied at once, before the message shows";
    bed.vm->sendAction(EmailSupportAction::Copy);
    // Long enough for both messages, since the second is shown only after the first; the test with
    // a single message waits 5000 ms.
    bed.later(10'000);
    EXPECT_EQ(bed.appUtils->copied,
              QStringList({QStringLiteral("help@tanvex.example"), QStringLiteral("help@tanvex.example")}));
    EXPECT_EQ(bed.snackBars.shown, QStringList({QStringLiteral("copied"), QStringLiteral("copied")}))
        << "two quick copies, two messages one after the other";
    EXPECT_EQ(bed.routes.shownPopUp(), bed.args->toString());
}

TEST(EmailSupportVMImplTest, AnEmptyAddressIsCopiedAsAnEmptyText)
{
    Bed bed("");
    bed.vm->sendAction(EmailSupportAction::Copy);
    bed.later(5000);
    // QString treats null and empty as equal, so the check accepts either form. What counts is
    // that one entry was recorded and the copy was not skipped.
    EXPECT_EQ(bed.appUtils->copied, QStringList{QString()});
    EXPECT_EQ(bed.snackBars.shown, QStringList{QStringLiteral("copied")});
}

TEST(EmailSupportVMImplTest, OpenEmailComposesAMessageEveryTimeAndLeavesThePopUpOpen)
{
    Bed bed;
    bed.vm->sendAction(EmailSupportAction::OpenEmail);
    bed.vm->sendAction(EmailSupportAction::OpenEmail);
    // The mail calls run in launched jobs, so they are checked only after the clock has settled.
    // Two actions give two entries: they are not merged.
    bed.later(100);
    EXPECT_EQ(bed.support->calls, QStringList({QStringLiteral("mail"), QStringLiteral("mail")}));
    EXPECT_EQ(bed.routes.shownPopUp(), bed.args->toString());
    EXPECT_TRUE(bed.snackBars.shown.isEmpty());
}

// Each case has its own block, so the first Bed and its scoped clock are gone before the second is
// made.
TEST(EmailSupportVMImplTest, CloseClosesOnlyAnEmailSupportPopUp)
{
    {
        Bed bed;
        bed.vm->sendAction(EmailSupportAction::Close);
        bed.later(100);
        // The harness reports an empty slot as "-".
        EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
    }
    {
        Bed bed;
        bed.routes.navigator->showPopUp(navigation::ReconnectReminderArgs::instance());
        bed.later(100);
        // Fatal on purpose: unless the other pop-up has really taken the slot, the last check
        // would prove nothing about Close.
        ASSERT_EQ(bed.routes.shownPopUp(), QStringLiteral("ReconnectReminderArgs"));
        bed.vm->sendAction(EmailSupportAction::Close);
        bed.later(100);
        EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("ReconnectReminderArgs"));
    }
}

} // namespace
} // namespace tanvex::app::ui::menu
