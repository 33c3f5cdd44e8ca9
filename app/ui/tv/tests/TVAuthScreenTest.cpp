// The TV sign-in form and its device-limit pop-up drawn offscreen on a TV identity over real view
// models, walked with the arrow keys and the confirm keys; the pictures go to the test's folder.

#include "app/ui/auth/tests/AuthScreenBed.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is registered only if something refers to its plugin. These lines
// do that, so the imports made by the QML under test resolve at run time.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_TvPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_DeviceLimitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::tv {
namespace {

using common::account::AuthMethod;
namespace cauth = common::auth;

// Drives the form through its window, as a remote would, and checks two things after a key:
// whether some item accepted it and which item then has the active focus. An unaccepted arrow
// means the form had nowhere to go in that direction.
class TVAuthScreenTest : public ::testing::Test, protected auth::testing::AuthScreenBed {
protected:
    TVAuthScreenTest() : AuthScreenBed(auth::testing::TvLayout) {}

    // The current account is cleared before the view model is built, so sign-up starts without
    // one.
    std::shared_ptr<cauth::SignUpVMImpl> signUp(AuthMethod method)
    {
        account->current.setValue(nullptr);
        return make<cauth::SignUpVMImpl>(cauth::SignUpSetup{false, method}, deps, context, checker, account, loading,
                                         tracking, configs, support, snackBar);
    }

    // Sends a key event to the window; true when something took it.
    bool send(QEvent::Type type, int key, const QString& text = {})
    {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        // A Qt event is created accepted, so the flag is cleared first; otherwise a key that
        // nobody handled could be reported as taken.
        event.setAccepted(false);
        QCoreApplication::sendEvent(&scene().window(), &event);
        scene().processEvents();
        return event.isAccepted();
    }
    // Sends no release. That is enough for the arrows, which move the focus on the press, but not
    // for a confirm key, which makes a field editable on its release; use tap() for those.
    bool press(int key) { return send(QEvent::KeyPress, key); }
    void tap(int key)
    {
        send(QEvent::KeyPress, key);
        send(QEvent::KeyRelease, key);
        settle();
    }
    // The whole string travels as the text of one key event with key code 0, so it matches no
    // arrow or confirm key. It goes to whatever has the focus, and the result is not checked,
    // which lets a test type into a read-only field.
    void type(const QString& text)
    {
        send(QEvent::KeyPress, 0, text);
        send(QEvent::KeyRelease, 0, text);
    }

    QQuickItem* find(const QString& name) { return scene().find(name); }
    QQuickItem* field(const QString& id) { return find(QStringLiteral("tvAuthInput_") + id); }
    // The active focus lands on this inner text input, not on the field item around it, so focus
    // checks compare against this one. Null when the field is not on show.
    QQuickItem* inputOf(const QString& id)
    {
        QQuickItem* f = field(id);
        return f ? f->findChild<QQuickItem*>(QStringLiteral("authTextInput")) : nullptr;
    }
    QQuickItem* trailingOf(const QString& id)
    {
        QQuickItem* f = field(id);
        return f ? f->findChild<QQuickItem*>(QStringLiteral("authTrailingIcon")) : nullptr;
    }
    QQuickItem* tab(int index) { return find(QStringLiteral("tvAuthTab%1").arg(index)); }
    QQuickItem* button() { return find(QStringLiteral("tvAuthPrimaryButton")); }
    QQuickItem* focused() { return scene().window().activeFocusItem(); }
    // The visible items' ids, in order.
    QStringList ids() { return shown->stateValue().itemIds(); }
    // The id must belong to a field on show, because the input is used without a null check.
    bool readOnly(const QString& id) { return inputOf(id)->property("readOnly").toBool(); }
};

// Walks down from the tabs to the last field, first with a form that cannot be sent and then with
// one that can, since only the second lets the focus reach the button.
TEST_F(TVAuthScreenTest, TheArrowsFollowTheTabsTheFieldsAndTheButton)
{
    const auto vm = signUp(AuthMethod::Email);
    show(vm);
    picture("tv_sign_up_email_960x540.png");
    const QStringList items = ids();
    // With fewer than two fields, first and last would be the same item and the loop below would
    // not run.
    ASSERT_GE(items.size(), 2) << items.join(",").toStdString();
    const QString first = items.first();
    const QString last = items.last();
    ASSERT_EQ(vm->stateValue().tabOptions().size(), 2);
    EXPECT_TRUE(vm->stateValue().tabOptions().at(1).selected); // Email is the second tab

    EXPECT_EQ(focused(), tab(0)); // the first tab, whatever is selected
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(focused(), tab(1));
    EXPECT_FALSE(press(Qt::Key_Right)); // no tab after the last
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(focused(), tab(0));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), inputOf(first));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), tab(1)); // the selected tab, not the one left
    press(Qt::Key_Down);
    // Starts at 1 because the Down above has already reached item 0. With three items, two more
    // presses end on the last one.
    for (int i = 1; i < items.size(); ++i) {
        EXPECT_TRUE(press(Qt::Key_Down));
        EXPECT_EQ(focused(), inputOf(items.at(i))) << i;
    }
    // The button cannot take the focus while the form cannot be sent.
    EXPECT_FALSE(vm->stateValue().primaryButtonEnabled());
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), inputOf(last));

    // Filled in through the view model instead of by keys, so the focus stays on the last field
    // and the next Down starts from there.
    cauth::testing::type(*vm, QStringLiteral("Email"), QStringLiteral("lee@tanvex.test"));
    for (const QString& id : items) {
        if (id != u"Email") {
            cauth::testing::type(*vm, id, QStringLiteral("secret12"));
        }
    }
    // The button has to pick up its enabled state before Down is sent, or it could not take the
    // focus yet.
    settleAll();
    ASSERT_TRUE(vm->stateValue().primaryButtonEnabled());
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), button());
    picture("tv_sign_up_button_focused_960x540.png");
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), inputOf(last));
}

// Follows one field from read-only to editable and back. The press and the release are sent apart
// to show which of them makes the change, and both have to be accepted.
TEST_F(TVAuthScreenTest, ReturnIsTakenAndItsReleaseMakesTheFieldEditable)
{
    const auto vm = signIn(AuthMethod::Email);
    show(vm);
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), inputOf("Email"));
    EXPECT_TRUE(readOnly("Email"));
    type(QStringLiteral("x")); // read-only: typing goes nowhere
    EXPECT_EQ(vm->stateValue().email(), "");

    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return));
    EXPECT_TRUE(readOnly("Email")); // the press itself changes nothing
    EXPECT_TRUE(send(QEvent::KeyRelease, Qt::Key_Return));
    EXPECT_FALSE(readOnly("Email"));
    type(QStringLiteral("lee@tanvex.test"));
    EXPECT_EQ(vm->stateValue().email(), "lee@tanvex.test");
    picture("tv_sign_in_editing_960x540.png");

    // While editing the confirm keys are still taken and keep the field editable.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select}) {
        EXPECT_TRUE(send(QEvent::KeyPress, key)) << key;
        EXPECT_TRUE(send(QEvent::KeyRelease, key)) << key;
    }
    EXPECT_FALSE(readOnly("Email"));
    EXPECT_EQ(focused(), inputOf("Email"));
    // The confirm keys must not add anything to the text either.
    EXPECT_EQ(vm->stateValue().email(), "lee@tanvex.test");

    // Moving on ends editing.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), inputOf("Password"));
    EXPECT_TRUE(readOnly("Email"));
    EXPECT_TRUE(readOnly("Password"));

    // The keyboard's Done ends editing too; the focus stays.
    tap(Qt::Key_Select);
    EXPECT_FALSE(readOnly("Password"));
    // Invoked by name, so no on-screen keyboard is needed. The call's own result is not checked,
    // but if it did nothing, the field would still be editable and the next check would fail.
    QMetaObject::invokeMethod(field("Password"), "imeTriggered");
    EXPECT_TRUE(readOnly("Password"));
    EXPECT_EQ(focused(), inputOf("Password"));
    // HideKeyboard leaves an editable field editable.
    tap(Qt::Key_Return);
    // Done has just ended editing, so the tap above is needed to make the field editable again;
    // otherwise the last check could not tell whether the request had changed anything.
    vm->sendAction(cauth::AuthRequest{});
    settle();
    EXPECT_FALSE(readOnly("Password"));
}

TEST_F(TVAuthScreenTest, ThePasswordsTrailingIconIsRightOfItAndReturnThereTogglesTheMask)
{
    const auto vm = signIn(AuthMethod::Email);
    show(vm);
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), inputOf("Email"));
    EXPECT_FALSE(press(Qt::Key_Right)); // a plain field: left to the toolkit
    EXPECT_EQ(focused(), inputOf("Email"));
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), inputOf("Password"));
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(focused(), trailingOf("Password"));
    picture("tv_sign_in_trailing_focused_960x540.png");

    // The mode is compared with its earlier value, so the test does not depend on which echo mode
    // the mask uses.
    const int masked = inputOf("Password")->property("echoMode").toInt();
    tap(Qt::Key_Return); // the icon's press, not a confirm of the field
    EXPECT_NE(inputOf("Password")->property("echoMode").toInt(), masked);
    // The same key on the input would have made the field editable, so this shows that the icon
    // kept both the press and the release to itself.
    EXPECT_TRUE(readOnly("Password"));

    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(focused(), inputOf("Password"));
    // Back to the icon, so that Up is tried from there and not from the input.
    press(Qt::Key_Right);
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), inputOf("Email")); // the field's up neighbour
}

// Goes from editing the address up to the selected tab, left to the first tab, and confirms there.
// The field stops editing as soon as it loses the focus, so the new method's field must come up
// read-only as well.
TEST_F(TVAuthScreenTest, AnotherTabSendsSelectTabAndEndsEditing)
{
    const auto vm = signIn(AuthMethod::Email);
    show(vm);
    press(Qt::Key_Down);
    tap(Qt::Key_Return);
    ASSERT_FALSE(readOnly("Email"));
    // Leaves some text behind, so that the empty phone number checked at the end shows that
    // nothing carried over from the address.
    type(QStringLiteral("lee"));
    press(Qt::Key_Up);
    ASSERT_EQ(focused(), tab(1));
    press(Qt::Key_Left);
    tap(Qt::Key_Return);
    // The fields are replaced when the method changes, so the new ones are looked up only after
    // things have settled.
    settleAll();
    EXPECT_EQ(vm->stateValue().method(), AuthMethod::Phone);
    EXPECT_EQ(focused(), tab(0)); // the tab keeps the focus
    ASSERT_NE(field("Phone"), nullptr);
    EXPECT_TRUE(readOnly("Phone"));
    EXPECT_EQ(vm->stateValue().phone(), "");
    picture("tv_sign_in_phone_960x540.png");
}

TEST_F(TVAuthScreenTest, WithoutTabsTheFirstFieldTakesTheFocusAndHasNothingAbove)
{
    const auto vm = make<cauth::ChangePasswordVMImpl>(deps, context, checker, account, loading, tracking, configs,
                                                      support, snackBar);
    show(vm);
    picture("tv_change_password_960x540.png");
    // The tab bar still exists here and is merely hidden, so find() has to return it.
    EXPECT_EQ(find("tvAuthTabs")->isVisible(), false);
    const QString first = ids().first();
    EXPECT_EQ(focused(), inputOf(first));
    EXPECT_FALSE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), inputOf(first));
}

// The 300-pixel-high window makes the form overflow. The test clock is then stopped just short of
// the delay and moved on by the last millisecond, so a scroll that comes too early or too late
// fails.
TEST_F(TVAuthScreenTest, AFieldNearTheBottomIsScrolledIntoView80MsAfterItGainsTheFocus)
{
    const auto vm = signUp(AuthMethod::Phone);
    show(vm, {960, 300});
    QQuickItem* scroll = find("tvAuthScroll");
    // Without overflow there would be nothing to scroll, and contentY would stay at 0 whatever the
    // code did.
    ASSERT_GT(scroll->property("contentHeight").toDouble(), scroll->height());
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
    const QString last = ids().last();
    // The focus goes straight to the last field, so the delay is measured from a single focus
    // change and no field on the way starts a scroll of its own.
    QMetaObject::invokeMethod(inputOf(last), "forceActiveFocus");
    clock->advanceBy(79);
    scene().processEvents();
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
    clock->advanceBy(1);
    scene().processEvents();
    // Maps the field into the scroll area's own coordinates, where 0 is the top visible edge. In
    // an area 200 high, a field 50 high at 150 ends at 200 and passes, while one at 151 ends at
    // 201 and fails; the half pixel only absorbs rounding.
    const QRectF shown = field(last)->mapRectToItem(scroll, QRectF(0, 0, field(last)->width(), field(last)->height()));
    EXPECT_GT(scroll->property("contentY").toDouble(), 0);
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), scroll->height() + 0.5);
    picture("tv_sign_up_scrolled_960x300.png");
}

// --- the device-limit pop-up ---

class TVDevicesLimitPopUpTest : public TVAuthScreenTest {
protected:
    // The QML context does not take ownership of vm, so the caller has to keep it alive while the
    // pop-up is on show.
    void showPopUp(QObject* vm)
    {
        open({960, 540});
        // Set before loading, because the loaded source reads popUpVM as soon as its bindings are
        // evaluated.
        scene().engine().rootContext()->setContextProperty("popUpVM", vm);
        // A failed assertion returns from this helper only, not from the test that called it.
        ASSERT_TRUE(scene().load(R"(import QtQuick
            import Tanvex.Ui.Tv
            import Tanvex.Presentation.Theme
            Rectangle { color: AppColors.black2
                TVDevicesLimitPopUp { objectName: "popUpUnderTest"; y: 80; x: 280; availableWidth: 400; vm: popUpVM } })"))
            << scene().errors().toStdString();
        settleAll();
    }
    QStringList texts()
    {
        QStringList out;
        for (auto* item : scene().root()->findChildren<QQuickItem*>()) {
            // An item without a text property gives an invalid variant and is skipped. isVisible()
            // is also false below a hidden parent, so labels inside a hidden control are left out.
            const QVariant text = item->property("text");
            if (text.isValid() && !text.toString().isEmpty() && item->isVisible()) {
                out.append(text.toString());
            }
        }
        return out;
    }
    // The action is the name of a property on the pop-up; its value is handed to the pop-up's own
    // run function, with no focus or key involved. QML functions take their untyped arguments as
    // QVariant, hence the argument type.
    void run(const char* action)
    {
        QQuickItem* popUp = find("popUpUnderTest");
        QMetaObject::invokeMethod(popUp, "run", Q_ARG(QVariant, popUp->property(action)));
        settle();
    }
};

TEST_F(TVDevicesLimitPopUpTest, RetrySendsRetryAndCloseAndTheCloseActionSendClose)
{
    const auto vm = make<cauth::DevicesLimitReachedVMImpl>(context, nullptr, deps);
    showPopUp(vm.get());
    picture("tv_popup_devices_limit_960x540.png");
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains("Device limit reached"));
    EXPECT_TRUE(shown.contains("Retry"));
    EXPECT_TRUE(shown.contains("Close"));
    EXPECT_FALSE(shown.contains("Manage devices"));
    EXPECT_FALSE(find("popUpClose")->isVisible()); // no close control on a TV
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& t) { return t.startsWith("This account"); }));

    run("secondaryAction");
    run("closeAction");
    // Both actions log the same call, so the list must hold it twice; a single entry would mean
    // that one of them did nothing.
    EXPECT_EQ(navigator.calls, QStringList({"dismissDevicesLimitReachedPopUp", "dismissDevicesLimitReachedPopUp"}));
    // Emptied so that the first call read below belongs to the primary action.
    navigator.calls.clear();
    run("primaryAction");
    ASSERT_FALSE(navigator.calls.isEmpty());
    EXPECT_NE(navigator.calls.first(), "openDeviceLimitManage");
}

TEST_F(TVDevicesLimitPopUpTest, TheRemoteReachesBothOptions)
{
    const auto vm = make<cauth::DevicesLimitReachedVMImpl>(context, nullptr, deps);
    showPopUp(vm.get());
    QQuickItem* retry = find("popUpPrimary");
    QQuickItem* close = find("popUpSecondary");
    EXPECT_EQ(focused(), retry);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focused(), close);
    settleAll();
    picture("tv_popup_devices_limit_close_focused_960x540.png");
    EXPECT_FALSE(press(Qt::Key_Down)); // nothing below
    // The dismissal is only recorded by the test navigator, so the pop-up stays up and the walk
    // can go back to the first option.
    tap(Qt::Key_Return);
    EXPECT_EQ(navigator.calls, QStringList({"dismissDevicesLimitReachedPopUp"}));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focused(), retry);
    navigator.calls.clear();
    // Select is used here and Return above, so both keys are shown to trigger an option.
    tap(Qt::Key_Select);
    ASSERT_EQ(navigator.calls.size(), 1);
    EXPECT_NE(navigator.calls.first(), "dismissDevicesLimitReachedPopUp");
}

} // namespace
} // namespace tanvex::app::ui::tv
