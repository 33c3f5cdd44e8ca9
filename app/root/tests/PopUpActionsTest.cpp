// Every pop-up action that closes its own pop-up, pressed in the real pop-up over the app's
// registry as the program draws it: closing a pop-up ends its view model, and what the action
// does after that must not touch the ended view model, its collaborators or the pop-up's
// drawing (the sanitizers see any use after the end; QML sees a drawing that reads an ended
// view model). Leaving a screen likewise ends its view model while the screen still slides out.
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/root/CNRootUIProvider.h"
#include "app/root/tests/RootScene.h"
#include "app/root/CNRootVM.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/devices/viewmodels/DevicesVM.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "platform/sysext/HelperStarter.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::app::root {
namespace {

using common::coroutines::ScopedVirtualClock;
using namespace navigation;

// The pop-up's arguments are kept as a factory, not a finished object, so they are made inside the
// test body after its RootScene stands, not while the table of cases is being built. An empty
// `check` means the common assertions are enough for that row.
struct PopUpActionCase {
    const char* name;
    std::function<common::navigation::ConfigPtr<PopUpVMArgs>()> popUp;
    // The objectName of the control the user presses.
    const char* control;
    // What the action leads to once the pop-up is gone (none: nothing to see but its going).
    std::function<void(RootScene&)> check;
};

// GoogleTest finds this overload by the argument's namespace, so it must stay in the same
// namespace as the struct. Without it a failing case would be printed as a dump of the struct's
// raw bytes.
void PrintTo(const PopUpActionCase& c, std::ostream* os)
{
    *os << c.name;
}

// One entry is enough to make the list non-empty. The rows below use it both with a token, where
// the devices screen is expected, and without one, where the browser is expected.
QList<ui::account::DevicesState::Device> oneOtherDevice()
{
    return {ui::account::DevicesState::Device{QStringLiteral("device-2"), QStringLiteral("Windows"),
                                              QStringLiteral("Office PC"), false}};
}

// Fits argument types that carry no data and offer a static `instance()`. It returns a callable,
// so `instance()` runs only when the test calls `popUp`, and the declared return type converts the
// concrete pointer to the common base. Arguments that take values need a lambda of their own in
// the table.
template <class A>
std::function<common::navigation::ConfigPtr<PopUpVMArgs>()> object()
{
    return [] { return A::instance(); };
}

class PopUpActionsTest : public ::testing::TestWithParam<PopUpActionCase> {};

TEST_P(PopUpActionsTest, ClosesItsPopUpAndTouchesNothingThatEndedWithIt)
{
    RootScene root;
    // The cases differ only in what is shown, which control is pressed and the optional last
    // check. The steps and the common assertions are the same for every row, so a new action needs
    // only a new row.
    const PopUpActionCase& c = GetParam();
    root.vm->navigator()->showPopUp(c.popUp());
    // The pop-up needs time to be built and drawn before its control can be looked up and clicked.
    root.settle(500);
    // Fatal on purpose: without a pop-up object the later wait for it to become null would succeed
    // at once and prove nothing.
    ASSERT_NE(root.vm->popUpObject(), nullptr);
    QQuickItem* control = root.scene.find(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr) << "no " << c.control << " in the pop-up";
    // Only what QML prints from the press onward is judged. Messages from building the pop-up
    // would otherwise be blamed on its closing.
    root.warnings.clear();

    root.scene.click(control);

    // The wait ends when the root view model no longer holds a pop-up object, or gives up at the
    // limit. The pane is looked up right after, with no further settling, so the pane must be gone
    // by the time the object is.
    EXPECT_TRUE(root.settleUntil([&] { return root.vm->popUpObject() == nullptr; }, 1000)) << "the pop-up stays";
    EXPECT_EQ(root.scene.find(QStringLiteral("popUpPane")), nullptr) << "the pop-up's pane stays after it faded out";
    EXPECT_TRUE(root.warnings.isEmpty()) << root.warnings.join(QLatin1Char('\n')).toStdString();
    // Calling an empty `std::function` throws, so rows that pass `{}` have to be skipped here. The
    // check comes after the warnings are judged, so nothing it triggers counts against the
    // closing.
    if (c.check) {
        c.check(root);
    }
}

// The lambda at the end turns each row's name into the test's suffix, for example
// `EveryAction/PopUpActionsTest.ClosesItsPopUpAndTouchesNothingThatEndedWithIt/LogoutCancel`.
// GoogleTest therefore needs the names to be unique and made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    EveryAction, PopUpActionsTest,
    ::testing::Values(
        // The device limit with the account's devices: their screen, to sign one out.
        PopUpActionCase{"DeviceLimitManageDevicesWithDevices",
                        [] {
                            // Both the device list and the token are given. The two rows after
                            // this one drop first both of them, then only the token, and expect
                            // the browser instead.
                            return std::make_shared<const DevicesLimitReachedArgs>(
                                QStringLiteral("https://web.tanvex.test/sign-in"), oneOtherDevice(),
                                QStringLiteral("sign-in-token"));
                        },
                        "popUpPrimary",
                        [](RootScene& r) {
                            // The cast gives null both when another view model is on top and when
                            // there is none, so either outcome fails here.
                            EXPECT_NE(dynamic_cast<ui::account::DevicesVM*>(r.top()), nullptr)
                                << "no devices screen on top";
                        }},
        // Without them (or without a token): the web sign-in in the browser.
        PopUpActionCase{"DeviceLimitManageDevicesWithoutDevices",
                        [] {
                            return std::make_shared<const DevicesLimitReachedArgs>(
                                QStringLiteral("https://web.tanvex.test/sign-in"));
                        },
                        "popUpPrimary",
                        [](RootScene& r) {
                            // The opener keeps a list of what it was asked to open. Exactly one
                            // entry is expected, so a press that opens the page twice fails as
                            // well.
                            EXPECT_EQ(r.bed.edge().opener->opened.size(), 1) << "the web sign-in is not opened";
                        }},
        PopUpActionCase{"DeviceLimitManageDevicesWithoutToken",
                        [] {
                            // The device list is present and only the token is left out, which
                            // shows that devices alone do not lead to the devices screen.
                            return std::make_shared<const DevicesLimitReachedArgs>(
                                QStringLiteral("https://web.tanvex.test/sign-in"), oneOtherDevice());
                        },
                        "popUpPrimary",
                        [](RootScene& r) {
                            EXPECT_EQ(r.bed.edge().opener->opened.size(), 1) << "the web sign-in is not opened";
                        }},
        PopUpActionCase{"DeviceLimitClose",
                        [] {
                            // The same full arguments as in the first row, so closing is tried on
                            // the variant that has devices to manage.
                            return std::make_shared<const DevicesLimitReachedArgs>(
                                QStringLiteral("https://web.tanvex.test/sign-in"), oneOtherDevice(),
                                QStringLiteral("sign-in-token"));
                        },
                        "popUpClose",
                        {}},
        PopUpActionCase{"DeviceSignOutConfirm",
                        [] {
                            // All four arguments are strings, so a swapped pair would still
                            // compile. The id `device-2` comes third here but first in
                            // `oneOtherDevice()`.
                            return std::make_shared<const DeviceSignOutArgs>(QStringLiteral("Windows"),
                                                                             QStringLiteral("Office PC"),
                                                                             QStringLiteral("device-2"),
                                                                             QStringLiteral("sign-in-token"));
                        },
                        "popUpPrimary",
                        {}},
        PopUpActionCase{"DeviceSignOutCancel",
                        [] {
                            // Same arguments as for the confirmation; only the pressed control
                            // differs.
                            return std::make_shared<const DeviceSignOutArgs>(QStringLiteral("Windows"),
                                                                             QStringLiteral("Office PC"),
                                                                             QStringLiteral("device-2"),
                                                                             QStringLiteral("sign-in-token"));
                        },
                        "popUpSecondary",
                        {}},
        PopUpActionCase{"HasAccountSignIn", object<HasAccountArgs>(), "popUpPrimary", {}},
        PopUpActionCase{"HasAccountSignUp", object<HasAccountArgs>(), "popUpSecondary", {}},
        PopUpActionCase{"HasAccountClose", object<HasAccountArgs>(), "popUpClose", {}},
        PopUpActionCase{"LogoutConfirm", object<LogoutArgs>(), "logoutConfirm", {}},
        PopUpActionCase{"LogoutCancel", object<LogoutArgs>(), "logoutCancel", {}},
        PopUpActionCase{"LogoutClose", object<LogoutArgs>(), "logoutClose", {}},
        PopUpActionCase{"ShareInstructionsClose",
                        [] {
                            return std::make_shared<const ShareInstructionsArgs>(QStringLiteral("123456"),
                                                                                 QStringLiteral(
                                                                                     "https://tanvex.test/invite"));
                        },
                        "shareInstructionsClose",
                        {}},
        PopUpActionCase{"EmailSupportClose",
                        [] { return std::make_shared<const EmailSupportArgs>(QStringLiteral("help@tanvex.test")); },
                        "emailSupportClose",
                        {}},
        PopUpActionCase{"SupportNewMessageOpenSupport", object<SupportNewMessageArgs>(), "popUpPrimary", {}},
        PopUpActionCase{"SupportNewMessageClose", object<SupportNewMessageArgs>(), "popUpClose", {}},
        PopUpActionCase{"RegularUpdateLater",
                        [] { return std::make_shared<const InAppUpdateArgs>(InAppUpdateArgs::Method::Regular); },
                        "popUpClose",
                        {}},
        PopUpActionCase{"SocialMediaClose",
                        [] {
                            return std::make_shared<const AppSocialMediaArgs>(
                                ui::menu::AppSocialMediaVM::Type::Telegram);
                        },
                        "socialClose",
                        {}},
        PopUpActionCase{"SuccessButton",
                        [] {
                            return std::make_shared<const SuccessArgs>(
                                common::text::TextString{QStringLiteral("Done")});
                        },
                        "popUpPrimary",
                        {}},
        PopUpActionCase{"ReconnectReminderGotIt", object<ReconnectReminderArgs>(), "popUpPrimary", {}},
        PopUpActionCase{"RestorationSuccessfulSignIn",
                        [] {
                            return std::make_shared<const SuccessfulRestorationArgs>(
                                common::account::AuthMethod::Email);
                        },
                        "popUpPrimary",
                        {}},
        PopUpActionCase{"RestorationSuccessfulClose",
                        [] {
                            return std::make_shared<const SuccessfulRestorationArgs>(
                                common::account::AuthMethod::Email);
                        },
                        "popUpClose",
                        {}},
        PopUpActionCase{"CantGoToSupportClose", object<CantGoToSupportArgs>(), "popUpPrimary", {}},
        PopUpActionCase{"PermissionDeniedClose", object<PermissionDeniedArgs>(), "popUpPrimary", {}},
        PopUpActionCase{"AlwaysOnVPNClose", object<VPNAlwaysOnLockVPNArgs>(), "popUpSecondary", {}},
        PopUpActionCase{"SystemExtensionClose", object<SystemExtensionNotGrantedArgs>(), "popUpClose", {}},
        PopUpActionCase{"HelperStoppedClose", object<HelperStoppedArgs>(), "popUpClose", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pop-up closed before it began to fade in (pressed at once, or closed by the program in the
// same turn) leaves nothing behind: no pane of it stays in the window.
TEST(PopUpLayerTest, APopUpClosedBeforeItFadedInLeavesNoPaneBehind)
{
    RootScene root;
    root.vm->navigator()->showPopUp(
        std::make_shared<const DevicesLimitReachedArgs>(QStringLiteral("https://web.tanvex.test/sign-in")));
    root.scene.processEvents(); // made, not yet drawn
    // Proves that the pane existed before the closing. Without this the final check would also
    // pass if no pane had ever been made.
    ASSERT_NE(root.scene.find(QStringLiteral("popUpPane")), nullptr);
    // Closed through the view model and not by a click, since the pop-up has not been drawn yet
    // and must not get time to fade in.
    root.vm->closePopUp();
    // Long enough for a late fade or a delayed removal to play out, so a pane still found
    // afterwards is one that stays for good.
    root.settle(1000);

    EXPECT_EQ(root.scene.find(QStringLiteral("popUpPane")), nullptr) << "a pane stays";
}

// A link the desktop cannot open, pressed in the window: the user is told, in the snackbar.
TEST(OpenFailureTest, ALinkNoProgramOpensIsToldInTheSnackbar)
{
    RootScene root;
    // The opener now reports failure but still records the request, so the test can tell a refused
    // link from one that was never tried.
    root.bed.edge().opener->answer = false;
    root.vm->navigator()->showPopUp(
        std::make_shared<const AppSocialMediaArgs>(ui::menu::AppSocialMediaVM::Type::Telegram));
    root.settle(500);
    QQuickItem* open = root.scene.find(QStringLiteral("socialOpen"));
    ASSERT_NE(open, nullptr);

    root.scene.click(open);
    root.settle(500);

    // One recorded attempt shows that the message below follows a real try at opening the link.
    ASSERT_EQ(root.bed.edge().opener->opened.size(), 1);
    const auto message = root.vm->snackBarManager()->message().value();
    // Must be fatal, because the next line reads through the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(message.has_value()) << "nothing tells the user";
    // The comparison is with the text's key, not with a sentence shown to users, so rewording that
    // sentence does not touch this test.
    EXPECT_EQ(common::text::toString(message->text), QStringLiteral("open_link_failed"));
    // The picture is kept for a person to look at; nothing is asserted about it.
    root.scene.save(root.scene.grab(), QStringLiteral("open_link_failed.png"));
}

// "Share with one click" where this desktop has no sharing picker: the guide is copied instead,
// and the user is told so in the snackbar.
TEST(OpenFailureTest, SharingWithoutAPickerIsToldInTheSnackbar)
{
    RootScene root;
    root.vm->navigator()->showPopUp(
        std::make_shared<const ShareInstructionsArgs>(QStringLiteral("ab12"), QStringLiteral("https://tanvex.test/i")));
    root.settle(500);
    QQuickItem* share = root.scene.find(QStringLiteral("shareInstructionsShare"));
    ASSERT_NE(share, nullptr);

    root.scene.click(share);
    root.settle(500);

    // The link sits inside a longer guide, so the test looks for it within the text and does not
    // compare the whole clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("https://tanvex.test/i")))
        << "the guide is not on the clipboard";
    const auto message = root.vm->snackBarManager()->message().value();
    ASSERT_TRUE(message.has_value()) << "nothing tells the user";
    EXPECT_EQ(common::text::toString(message->text), QStringLiteral("share_no_picker_guide_copied"));
    root.scene.save(root.scene.grab(), QStringLiteral("share_no_picker.png"));
}

// The extension pop-up with no tunnel helper running: its button starts the helper's unit through
// polkit where the unit is installed (a stand-in pkexec here), else shows the command that starts
// the helper by hand, ready to paste.
class ExtensionPopUpTest : public ::testing::Test {
protected:
    // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test runs with paths
    // into a folder that was not created.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The starter of the program over this test's unit folder and pkexec.
    testbed::RegistryTestbed::Options withStarter(bool unitInstalled, bool pkexecThere)
    {
        const QString units = folder.filePath(QStringLiteral("units"));
        // The folder is made in both cases, so a missing unit means an empty folder and not a
        // missing one.
        EXPECT_TRUE(QDir().mkpath(units));
        if (unitInstalled) {
            // An empty file stands for the installed unit: opening it for writing creates it, and
            // the destructor closes it.
            QFile unit(units + QStringLiteral("/com.corvane.pyrelle.OpenVPN.service"));
            EXPECT_TRUE(unit.open(QIODevice::WriteOnly));
        }
        // The starter gets this path either way. When `pkexecThere` is false nothing exists at it,
        // so the desktop's own pkexec is not used in its place.
        const QString pkexec = folder.filePath(QStringLiteral("pkexec"));
        if (pkexecThere) {
            QFile script(pkexec);
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // The script starts nothing; it appends its arguments as one line to the file from
            // `asked()`. Because it appends, a second call would leave a second line and break the
            // exact comparison in the polkit test.
            script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(asked()).toUtf8());
            // Closing writes out the buffered text, and Linux can refuse to run a file that is
            // still open for writing, so this has to come before the script is used.
            script.close();
            // This call replaces the whole permission set, so reading and writing are listed next
            // to the execute right. The shell needs the read right to run the script.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // Both lambdas capture the paths by value, because they run after this function has
        // returned and its locals are gone.
        return {.attach = [units, pkexec](common::di::Module& m) {
            m.single<platform::sysext::HelperStarter>([units, pkexec] {
                platform::sysext::SystemdHelperStarter::Options o;
                o.unitFolders = {units};
                o.pkexec = pkexec;
                // The helper's path, the user and the non-root flag are fixed, so the expected
                // commands are the same whichever account runs the tests.
                o.helper = QStringLiteral("/opt/tanvex/extension/com.corvane.pyrelle.OpenVPN");
                o.user = QStringLiteral("alice");
                o.root = false;
                return std::make_shared<platform::sysext::SystemdHelperStarter>(o);
            });
        }};
    }

    [[nodiscard]] QString asked() const { return folder.filePath(QStringLiteral("asked.txt")); }

    // A fatal assertion leaves only this function, not the test that called it. Callers therefore
    // wrap it in `ASSERT_NO_FATAL_FAILURE`, which stops them too. It returns right after the click
    // without settling, so that each caller waits for its own outcome.
    static void press(RootScene& root)
    {
        root.vm->navigator()->showPopUp(SystemExtensionNotGrantedArgs::instance());
        root.settle(500);
        QQuickItem* enable = root.scene.find(QStringLiteral("openExtensionSettings"));
        ASSERT_NE(enable, nullptr);
        root.warnings.clear();
        root.scene.click(enable);
    }

    // Removed with its contents when the fixture is destroyed. That is after the test body's
    // `RootScene` has ended, so the script and the unit file stay in place for as long as the
    // scene may use them.
    QTemporaryDir folder;
};

TEST_F(ExtensionPopUpTest, AnInstalledUnitStartsThroughPolkitAndTheConnectGoesOnOnceTheHelperAnswers)
{
    RootScene root(withStarter(true, true));
    const auto vpn = root.bed.get<common::vpn::VPNManager>();
    // Latches the first state that is not idle, so a connection that falls back to idle before the
    // check still counts. It is declared before `watch`, so it outlives the collector that writes
    // to it by reference.
    bool leftIdle = false;
    common::coroutines::OwnedScope watch;
    // Collecting starts before the button is pressed, so that a short-lived change of state is not
    // missed.
    watch.launch(vpn->state().asFlow().collect([&](common::vpn::VPNState s) { leftIdle = leftIdle || !s.isIdle(); }));
    root.bed.edge().extensions->reachable = true; // the started helper answers
    ASSERT_NO_FATAL_FAILURE(press(root));

    EXPECT_TRUE(root.settleUntil([&] { return leftIdle; }, 500)) << "the connect does not go on";

    EXPECT_EQ(root.vm->popUpObject(), nullptr);
    QFile file(asked());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "pkexec was not asked";
    // The exact match, newline included, pins down both the arguments and the number of calls:
    // pkexec ran once.
    EXPECT_EQ(file.readAll(), QByteArray("systemctl start com.corvane.pyrelle.OpenVPN.service\n"));
    EXPECT_TRUE(root.warnings.isEmpty()) << root.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExtensionPopUpTest, WithoutTheUnitTheCommandThatStartsTheHelperIsShownAndCopied)
{
    // pkexec is available here, so the missing unit alone is what rules out the polkit way.
    RootScene root(withStarter(false, true));
    ASSERT_NO_FATAL_FAILURE(press(root));
    // Put together from the `helper` and `user` values set in `withStarter`; changing either one
    // there changes this text.
    const QString command = QStringLiteral("sudo /opt/tanvex/extension/com.corvane.pyrelle.OpenVPN --allow-user alice");

    // Waits until a snackbar message is present instead of for a fixed time. The clipboard is read
    // afterwards, so the command must have been copied by then.
    EXPECT_TRUE(root.settleUntil([&] { return root.vm->snackBarManager()->message().value().has_value(); }, 300));

    EXPECT_EQ(root.vm->popUpObject(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(asked())) << "pkexec was asked without a unit to start";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), command);
    const auto message = root.vm->snackBarManager()->message().value();
    ASSERT_TRUE(message.has_value());
    // A short sentence that says where the command is, not the command itself.
    EXPECT_EQ(message->text, textData(AppString::helper_start_command));
    root.scene.save(root.scene.grab(), QStringLiteral("helper_start_command.png"));
}

TEST_F(ExtensionPopUpTest, WithoutPkexecTheUnitsCommandIsShown)
{
    // The reverse of the test above: the unit is there but nothing exists at the pkexec path. The
    // command then names the unit to systemctl and not the helper's own path.
    RootScene root(withStarter(true, false));
    ASSERT_NO_FATAL_FAILURE(press(root));

    EXPECT_TRUE(root.settleUntil([&] { return root.vm->snackBarManager()->message().value().has_value(); }, 300));

    // The clipboard belongs to the whole process and may still hold text from an earlier test.
    // This command differs from the one in the previous test, so such a leftover cannot pass for
    // it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("sudo systemctl start com.corvane.pyrelle.OpenVPN.service"));
}

// The share screen and its instructions as a user opens them: each appears, the instructions
// with the user's code, and QML prints nothing.
TEST(ShareScreenTest, TheScreenAndItsInstructionsAppearWithTheCodeAndWithoutQmlWarnings)
{
    RootScene root;
    root.vm->navigator()->push(std::make_shared<const ShareArgs>(QStringLiteral("123456"), true));
    root.settle(1500);
    // Looked up by name and required before use, since the next line reads through the pointer.
    QQuickItem* screen = root.scene.find(QStringLiteral("shareScreen"));
    ASSERT_NE(screen, nullptr) << "the share screen does not appear";
    EXPECT_TRUE(screen->isVisible());

    // Shown while the share screen is still open beneath it. The pop-up gets the code through its
    // own arguments and does not take it from the screen's.
    root.vm->navigator()->showPopUp(
        std::make_shared<const ShareInstructionsArgs>(QStringLiteral("123456"),
                                                      QStringLiteral("https://tanvex.test/i")));
    root.settle(1500);
    root.scene.save(root.scene.grab(), QStringLiteral("share_instructions.png"));
    QQuickItem* body = root.scene.find(QStringLiteral("shareInstructionsBody"));
    ASSERT_NE(body, nullptr) << "the instructions do not appear";
    EXPECT_TRUE(body->isVisible());
    // Reads the text property of the QML item itself, so the check covers what is bound for
    // display and not only what was passed in. The code stands within longer instructions, hence
    // `contains`.
    EXPECT_TRUE(body->property("text").toString().contains(QStringLiteral("123456")));
    // The warnings are not cleared anywhere in this test, so building the screen and building the
    // pop-up are both covered.
    EXPECT_TRUE(root.warnings.isEmpty()) << root.warnings.join(QLatin1Char('\n')).toStdString();
}

// As with the pop-up cases, the screen's arguments are made only when the test body calls the
// factory.
struct LeavingCase {
    const char* name;
    std::function<common::navigation::ConfigPtr<ScreenVMArgs>()> screen;
};

// Lets GoogleTest print the screen's name when a case fails.
void PrintTo(const LeavingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives the empty list its type. A bare `{}` cannot be passed through `std::make_shared`, which
// has to deduce the type of each argument.
QList<ui::servers::ServerOptionItem> noServers()
{
    return {};
}

class LeavingScreenTest : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(LeavingScreenTest, SlidesOutWithoutReadingItsEndedViewModel)
{
    RootScene root;
    root.vm->navigator()->push(GetParam().screen());
    root.settle(1000);
    // One entry is there from the start and the pushed screen is the second. If the push had
    // failed, going back would not leave the screen under test, so the test stops here.
    ASSERT_EQ(root.vm->stack().current().items.size(), 2u);
    // Drops anything printed while the screen opened, so that only leaving it is judged.
    root.warnings.clear();

    root.vm->onBack();
    // Covers the time in which the screen is still sliding out after its view model has ended. A
    // binding that reads the ended view model then shows up in `warnings`.
    root.settle(1000);

    EXPECT_EQ(root.vm->stack().current().items.size(), 1u);
    EXPECT_TRUE(root.warnings.isEmpty()) << root.warnings.join(QLatin1Char('\n')).toStdString();
}

// Each row puts one screen on top of the starting one and leaves it again. The server and website
// lists are empty, since only the leaving is under test and not the content.
INSTANTIATE_TEST_SUITE_P(
    Screens, LeavingScreenTest,
    ::testing::Values(
        LeavingCase{"Countries",
                    [] { return std::make_shared<const ServerCountriesArgs>(std::nullopt, true, noServers()); }},
        LeavingCase{"CountryServers",
                    [] {
                        return std::make_shared<const CountryServersArgs>(QStringLiteral("DE"),
                                                                          common::account::AccessTier::General,
                                                                          common::text::TextString{
                                                                              QStringLiteral("Germany")},
                                                                          noServers());
                    }},
        LeavingCase{"PersonalServers", [] { return std::make_shared<const PersonalServersArgs>(noServers()); }},
        LeavingCase{"OtherPlatforms", [] { return OtherPlatformsArgs::instance(); }},
        LeavingCase{"Settings", [] { return std::make_shared<const SettingsArgs>(true, false); }},
        LeavingCase{"Websites",
                    [] { return std::make_shared<const WebsitesArgs>(QList<ui::websites::WebsitesItem>{}); }},
        LeavingCase{"Faq", [] { return std::make_shared<const FaqArgs>(QStringLiteral("help@tanvex.test")); }},
        LeavingCase{"Share", [] { return std::make_shared<const ShareArgs>(QStringLiteral("123456"), false); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app::root
