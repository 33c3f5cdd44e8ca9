/*
 * Checks the pop-up records that SimplePopUps builds, by calling their functions and reading what
 * reached the fakes. A typical test puts a pop-up on the navigator, builds the matching record
 * with popUps() and calls one of its functions, then looks at the shown pop-up, the routes, the
 * opened settings pages or the copied text. Copying and signing in finish on a virtual clock, so
 * those tests call settle before they look at the results.
 */
#include "app/navigation/SimplePopUps.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it has to be in the global namespace,
// where QString is declared. With it a failed comparison prints readable text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::account::AuthMethod;
using common::coroutines::OwnedScope;
using common::coroutines::ScopedVirtualClock;
using common::coroutines::settle;
using common::text::TextString;
using testing::FakeAppUtils;
using testing::FakeArgsProvider;
using testing::FakeConfigStore;
using testing::FakeExternalBrowser;
using testing::FakeLocaleManager;
using testing::FakeTextReader;
using testing::RouteHarness;

class SimplePopUpsTest : public ::testing::Test {
protected:
    // Each call builds a new SimplePopUps around the fixture's own fakes, so records from separate
    // calls still change the same state. The platform is macOS unless a test passes another one.
    SimplePopUps popUps(common::utils::Platform platform = common::utils::Platform::MacOS)
    {
        return SimplePopUps({routes.navigator, browser, configStore, appUtils, snackBar, mainArgs, platform, *scope});
    }
    void show(std::shared_ptr<const PopUpVMArgs> config) { routes.navigator->showPopUp(std::move(config)); }
    [[nodiscard]] QString snackText() const
    {
        const auto& m = snackBar->message().value();
        // A "-" stands for no message, as it does for no pop-up in routes.shownPopUp(), so a
        // missing message shows up as a plain failed comparison.
        return m ? common::text::toString(m->text) : QStringLiteral("-");
    }

    // Members are built in this order and destroyed in reverse. The clock exists before anything
    // else in the fixture, and scope has to stay above snackBar, whose constructor takes *scope.
    ScopedVirtualClock clock;
    OwnedScope scope;
    RouteHarness routes{{CNSplashArgs::instance()}};
    std::shared_ptr<FakeExternalBrowser> browser = std::make_shared<FakeExternalBrowser>();
    std::shared_ptr<FakeConfigStore> configStore = std::make_shared<FakeConfigStore>();
    std::shared_ptr<FakeAppUtils> appUtils = std::make_shared<FakeAppUtils>();
    std::shared_ptr<common::presentation::SnackBarManager> snackBar =
        std::make_shared<common::presentation::SnackBarManager>(std::make_shared<FakeLocaleManager>(),
                                                                std::make_shared<FakeTextReader>(), *scope);
    std::shared_ptr<FakeArgsProvider> mainArgs = std::make_shared<FakeArgsProvider>();
};

TEST_F(SimplePopUpsTest, OnDismissClosesOnlyThePopUpOfItsOwnClass)
{
    // The record is built before any pop-up is shown, from an args object other than the one
    // handed to show(), so closing cannot depend on the object.
    QR qr = popUps().qr(QRArgs("https://invite"));
    EXPECT_EQ(qr.qr(), "https://invite");
    EXPECT_EQ(qr.appUtils(), appUtils) << "the code is drawn by the platform utilities";
    show(std::make_shared<const QRArgs>("https://invite"));
    show(ReconnectReminderArgs::instance());
    qr.onDismiss();
    EXPECT_EQ(routes.shownPopUp(), "ReconnectReminderArgs");

    popUps().reconnectReminder().onDismiss();
    EXPECT_EQ(routes.shownPopUp(), "-");

    show(std::make_shared<const QRArgs>("q"));
    qr.onDismiss();
    EXPECT_EQ(routes.shownPopUp(), "-");

    // Loading and the questionnaire's warning have nothing to close.
    show(std::make_shared<const LoadingArgs>(TextString{"wait"}));
    Loading loading = popUps().loading(LoadingArgs(TextString{"wait"}));
    loading.onDismiss();
    EXPECT_EQ(routes.shownPopUp(), "LoadingArgs(text=wait)");
    EXPECT_EQ(loading.text(), TextString{"wait"});
}

TEST_F(SimplePopUpsTest, RecordsCompareTheirFunctionsByIdentity)
{
    const auto request = std::make_shared<const SuccessArgs>(TextString{"done"});
    const Success a = popUps().success(request);
    // Both requests say "done", but each success() call makes its own dismiss function, and that
    // alone makes a and b differ.
    const Success b = popUps().success(std::make_shared<const SuccessArgs>(TextString{"done"}));
    EXPECT_NE(a, b);
    const Success sameFunctions(std::make_shared<const SuccessArgs>(TextString{"done"}), a.onDismissCallback());
    EXPECT_EQ(a, sameFunctions);
    EXPECT_EQ(a.hashCode(), sameFunctions.hashCode());
    // The request gave only the description; success_title and action_ok are the defaults. The
    // check ends at "Callback@", so what identifies the function is not fixed here.
    EXPECT_TRUE(a.toString().startsWith("Success(request=SuccessArgs(description=done, title=success_title, "
                                        "buttonText=action_ok), onDismiss=Callback@"));

    const QR qr = popUps().qr(QRArgs("q"));
    const QR copy = qr;
    EXPECT_EQ(qr, copy);
    EXPECT_EQ(qr.hashCode(), copy.hashCode());
    // Text and callback are equal here too, yet the records differ: unlike Success, a QR equals
    // its copy but not another one built separately.
    EXPECT_NE(qr, QR("q", qr.onDismissCallback()));
    EXPECT_TRUE(qr.toString().startsWith("QR@"));

    const RestorationSuccessfulVM restored =
        popUps().restorationSuccessful(SuccessfulRestorationArgs(AuthMethod::Email));
    EXPECT_EQ(restored.method(), AuthMethod::Email);
    EXPECT_EQ(restored.methodName(), "Email");
    const RestorationSuccessfulVM sameCallbacks(AuthMethod::Email, restored.onDismissCallback(),
                                                restored.onSignInCallback());
    EXPECT_EQ(restored, sameCallbacks);
    EXPECT_EQ(restored.hashCode(), sameCallbacks.hashCode());
    EXPECT_NE(restored,
              RestorationSuccessfulVM(AuthMethod::Phone, restored.onDismissCallback(), restored.onSignInCallback()));
    EXPECT_TRUE(restored.toString().startsWith("RestorationSuccessfulVM(method=Email, onDismiss=Callback@"));
    // No function takes part in comparing Loading records, so equal text is enough.
    EXPECT_EQ(Loading(TextString{"a"}), Loading(TextString{"a"}));
    EXPECT_EQ(Loading(TextString{"a"}).toString(), "Loading(text=a)");
}

TEST_F(SimplePopUpsTest, TheAlwaysOnSettingsOpenOnlyOnAndroid)
{
    show(VPNAlwaysOnLockVPNArgs::instance());
    popUps().alwaysOnVPNBlocking().onSettings();
    EXPECT_TRUE(browser->settingsPages.isEmpty());
    EXPECT_EQ(routes.shownPopUp(), "VPNAlwaysOnLockVPNArgs");

    popUps(common::utils::Platform::Android).alwaysOnVPNBlocking().onSettings();
    EXPECT_EQ(browser->settingsPages, QStringList{SimplePopUps::AndroidVpnSettingsPage});
    // Dismissal does not depend on the platform: this record is a macOS one, whose onSettings()
    // did nothing above.
    popUps().alwaysOnVPNBlocking().onDismiss();
    EXPECT_EQ(routes.shownPopUp(), "-");
}

TEST_F(SimplePopUpsTest, TheExtensionSettingsOpenAndThePopUpCloses)
{
    show(SystemExtensionNotGrantedArgs::instance());
    popUps().systemExtensionNotGranted().onOpenSettings();
    EXPECT_EQ(browser->settingsPages, QStringList{SimplePopUps::ExtensionSettingsPage});
    EXPECT_EQ(routes.shownPopUp(), "-");
}

TEST_F(SimplePopUpsTest, CopyEmailCopiesTheSupportAddressAndSaysSo)
{
    show(SystemExtensionNotGrantedArgs::instance());
    // The Telegram link comes first, so the test fails if the link is picked by position instead
    // of by its type.
    configStore->links->value.setValue(
        common::remote_config::AppLinks{{{common::remote_config::LinkType::Telegram, "https://t"},
                                         {common::remote_config::LinkType::Email, "help@tanvex.example"}}});
    popUps().systemExtensionNotGranted().onCopyEmail();
    settle(*clock);
    EXPECT_EQ(appUtils->copied, QStringList{"help@tanvex.example"});
    EXPECT_EQ(snackText(), "copied");
    EXPECT_EQ(snackBar->message().value()->type, common::presentation::SnackBarInfo::Success);
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
}

TEST_F(SimplePopUpsTest, CopyEmailWithoutAnAddressCopiesTheBuiltInOne)
{
    show(SystemExtensionNotGrantedArgs::instance());
    popUps().systemExtensionNotGranted().onCopyEmail();
    settle(*clock);
    // ASSERT stops the test here when nothing was copied, because first() must not be called on an
    // empty list.
    ASSERT_EQ(appUtils->copied.size(), 1);
    EXPECT_TRUE(appUtils->copied.first().contains(u'@')) << appUtils->copied.first().toStdString();
    EXPECT_EQ(snackText(), "copied");
    EXPECT_EQ(routes.shownPopUp(), "SystemExtensionNotGrantedArgs");
}

TEST_F(SimplePopUpsTest, SignInAfterARestoreLeavesTheMainAndTheSignInScreen)
{
    // The routes are now the splash and the settings screen. Signing in has to replace both,
    // leaving the main screen from mainArgs below SignInArgs.
    routes.navigator->push(std::make_shared<const SettingsArgs>(true, true));
    show(std::make_shared<const SuccessfulRestorationArgs>(AuthMethod::Email));
    mainArgs->result = std::make_shared<const VPNArgs>(ui::servers::ServerOptionItem::optimal(false));
    popUps().restorationSuccessful(SuccessfulRestorationArgs(AuthMethod::Email)).onSignIn();
    settle(*clock);
    EXPECT_EQ(routes.shownPopUp(), "-");
    ASSERT_EQ(routes.configurations().size(), 2u);
    EXPECT_EQ(*routes.configurations()[0], *mainArgs->result);
    EXPECT_EQ(*routes.configurations()[1], SignInArgs(AuthMethod::Email));
    ASSERT_EQ(mainArgs->params.size(), 1);
    EXPECT_FALSE(mainArgs->params[0].hasValue());
}

TEST_F(SimplePopUpsTest, QmlSeesTheDataAndTheFunctionsUnderTheirFieldNames)
{
    const auto names = [](const QMetaObject& meta) {
        QStringList out;
        // Starting at the offsets skips inherited members. Methods are listed before properties,
        // so the expected lists below fix the order as well as the names.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            out << QString::fromLatin1(meta.method(i).name());
        }
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            out << QString::fromLatin1(meta.property(i).name());
        }
        return out;
    };
    EXPECT_EQ(names(SystemExtensionNotGrantedVM::staticMetaObject),
              QStringList({"onOpenSettings", "onCopyEmail", "onDismiss", "helperHangs", "helperStopped", "titleKey",
                           "descriptionKey"}));
    EXPECT_EQ(names(RestorationSuccessfulVM::staticMetaObject), QStringList({"onDismiss", "onSignIn", "method"}));
    EXPECT_EQ(names(Success::staticMetaObject), QStringList({"onDismiss", "description", "title", "buttonText"}));
    EXPECT_EQ(names(QR::staticMetaObject), QStringList({"onDismiss", "qr"}));
    EXPECT_EQ(names(AlwaysOnVPNBlockingVM::staticMetaObject), QStringList({"onSettings", "onDismiss"}));

    show(CantGoToSupportArgs::instance());
    const QVariant record = QVariant::fromValue(popUps().cantGoToSupport());
    // indexOfMethod() wants the full signature with parentheses and returns -1 when there is no
    // match; method(-1) is then invalid, which the ASSERT catches before the call.
    const QMetaMethod dismiss =
        CantGoToSupportVM::staticMetaObject.method(CantGoToSupportVM::staticMetaObject.indexOfMethod("onDismiss()"));
    ASSERT_TRUE(dismiss.isValid());
    // invokeOnGadget() takes a non-const pointer. The function runs on the copy inside the
    // QVariant and still reaches the fixture's navigator.
    EXPECT_TRUE(dismiss.invokeOnGadget(const_cast<void*>(record.constData())));
    EXPECT_EQ(routes.shownPopUp(), "-");
}

} // namespace
} // namespace tanvex::app::navigation
