// The sign-in screens and pop-ups drawn offscreen: the form over real view models, typed into
// and clicked, and the pictures of every form and pop-up written to the test's folder.

#include "app/navigation/popup/PopUpRecords.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/auth/tests/AuthScreenBed.h"
#include "common/features/account/RestoreFlowManagerImpl.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are static plugins. Each macro refers to a plugin's symbol so that the linker
// keeps it; without it an import of that module, made in a scene or by another module, can fail
// when the scene loads. The macros stand outside the namespaces because they declare the plugin's
// function in the namespace they are used in. A new module that a screen comes to import needs its
// line here.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_DeviceLimitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_Auth_HasLoginPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::auth {
namespace {

using common::account::AuthMethod;
namespace cauth = common::auth;

// The fixture for the desktop layout. A test makes a view model, shows it, acts on the scene by
// object names, and then compares both the scene and the view model's state. The pop-up fixture
// below builds on it for the same typing and clicking helpers.
class AuthScreenTest : public ::testing::Test, protected testing::AuthScreenBed {
protected:
    AuthScreenTest() : AuthScreenBed(testing::DesktopLayout) { account->smsCode = QStringLiteral("12345"); }

    // Null when the form shown has no such field, which is how a test tells the phone tab from the
    // e-mail tab.
    QQuickItem* field(const char* id) { return scene().find(QStringLiteral("authInput_") + QString::fromLatin1(id)); }
    // The text input inside the field. The field must be in the scene, since its pointer is used
    // without a check.
    QQuickItem* inputOf(const char* id) { return field(id)->findChild<QQuickItem*>(QStringLiteral("authTextInput")); }
    // Typing (or pasting) `text` where the focus is.
    void type(const QString& text)
    {
        // The key code is 0 and the whole string travels in one press, so the input receives it as
        // a single edit, as with a paste. The window passes the key on to the item with the focus,
        // so focus() has to come first.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&scene().window(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&scene().window(), &release);
        scene().processEvents();
    }
    void focus(const char* id)
    {
        // Called by name, which gives the input the focus without a click that could land on
        // something else in the field.
        QMetaObject::invokeMethod(inputOf(id), "forceActiveFocus");
        scene().processEvents();
    }
};

TEST_F(AuthScreenTest, ThePhoneTabFiltersWhatIsTypedAndShowsTheRegionPrefix)
{
    const auto vm = signIn();
    show(vm);
    picture("sign_in_phone_400x800.png");
    ASSERT_NE(field("Phone"), nullptr);
    // The form holds the fields of the chosen tab alone.
    EXPECT_EQ(field("Email"), nullptr);
    EXPECT_TRUE(scene().find("phoneRegionFlag")->property("available").toBool());
    EXPECT_EQ(scene().find("phoneRegionCode")->property("text").toString(), "+86");
    focus("Phone");
    // One edit of seventeen characters: the separators and the leading 86 go, and the eleven
    // digits stay.
    type(QStringLiteral("+86 138-1234-5678"));
    EXPECT_EQ(inputOf("Phone")->property("text").toString(), "13812345678");
    // The field and the view model must agree, or the request would carry something other than
    // what is on the screen.
    EXPECT_EQ(vm->stateValue().phone(), "13812345678");
    // A twelfth digit is refused. The value does not change, yet the input has already taken the
    // digit and must be brought back to the old text.
    type(QStringLiteral("9"));
    EXPECT_EQ(inputOf("Phone")->property("text").toString(), "13812345678");
}

TEST_F(AuthScreenTest, TheEmailTabSlidesTheFormAndShowsCompletionsWhileFocused)
{
    const auto vm = signIn();
    show(vm);
    // The point is in the right part of the tab row, where the e-mail tab lies.
    scene().click(scene().find("authTabs"), QPointF(300, 20));
    scene().processEvents();
    EXPECT_EQ(vm->stateValue().method(), AuthMethod::Email);
    clock->advanceBy(80); // in the middle of the slide both forms are drawn
    (void)scene().grab();
    // While the form slides, the leaving and the arriving content each have a slot. The count is
    // two just in the middle of the transition, so the clock is moved by 80 ms and not settled.
    EXPECT_EQ(scene().find("authFormBlock")->findChildren<QQuickItem*>(QStringLiteral("animatedContentSlot")).size(),
              2);
    settleAll();
    picture("sign_in_email_400x800.png");
    focus("Email");
    // A half-typed domain, for which the completions are drawn in the picture below.
    type(QStringLiteral("lee@q"));
    settleAll();
    picture("sign_in_email_suggestions_400x800.png");
    // Showing completions must not change the typed text.
    EXPECT_EQ(vm->stateValue().email(), "lee@q");
}

TEST_F(AuthScreenTest, TheCompletionsLineUpWithTheEmailField)
{
    const auto vm = signIn(AuthMethod::Email);
    show(vm);
    focus("Email");
    type(QStringLiteral("lee"));
    settleAll();
    // Taken after settling, so that the pixels and the item positions read below belong to the
    // same final state.
    const QImage image = scene().grab();
    const auto rect = [](QQuickItem* item) {
        // The item's own rectangle in scene coordinates, so that items with different parents can
        // be compared.
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const QRectF box = rect(field("Email")->findChild<QQuickItem*>(QStringLiteral("authInputBox")));
    QQuickItem* cardItem = scene().find("suggestionsCard");
    ASSERT_NE(cardItem, nullptr);
    const QRectF card = rect(cardItem);
    // Half a pixel of tolerance allows for fractional layout positions. The card has the box's
    // width and hangs from its bottom edge without a gap.
    EXPECT_NEAR(card.left(), box.left(), 0.5);
    EXPECT_NEAR(card.right(), box.right(), 0.5);
    EXPECT_NEAR(card.top(), box.bottom(), 0.5);
    // In the picture: the card's fill starts at the field's left edge and ends at its right one.
    const QColor bg2 = common::presentation::AppColors::Default.bg2.toQColor();
    // A row ten pixels below the card's top, away from the edge itself. Scene units are used as
    // pixel indexes, which holds at a device pixel ratio of 1.
    const int y = int(card.top()) + 10;
    EXPECT_EQ(image.pixelColor(int(box.left()) + 4, y), bg2);
    EXPECT_EQ(image.pixelColor(int(box.right()) - 4, y), bg2);
    // Four pixels beyond the right edge the colour must differ. Without this check a fill running
    // across the whole window would pass as well.
    EXPECT_NE(image.pixelColor(int(box.right()) + 4, y), bg2);
}

TEST_F(AuthScreenTest, AnEmptyFormShowsItsErrorsWithRedBorders)
{
    const auto vm = signIn();
    show(vm);
    // Emits the button's signal directly, so the request is sent whether or not the button would
    // take a mouse click.
    QMetaObject::invokeMethod(scene().find("authPrimaryButton"), "clicked");
    settleAll();
    picture("sign_in_errors_400x800.png");
    const auto* box = field("Phone")->findChild<QQuickItem*>(QStringLiteral("authInputBox"));
    EXPECT_EQ(box->property("shownBorderColor").value<QColor>(),
              common::presentation::AppColors::Default.error.toQColor());
    // The error border has the width of a focused one, 1.5, so the colour is what sets the two
    // apart.
    EXPECT_DOUBLE_EQ(box->property("shownBorderWidth").toDouble(), 1.5);
    // Any message will do; the wording is not fixed here.
    EXPECT_FALSE(
        field("Phone")->findChild<QQuickItem*>(QStringLiteral("authErrorLine"))->property("text").toString().isEmpty());
}

TEST_F(AuthScreenTest, TheBorderIsThinWhenIdleWhiteWithTheFocusAndRedWithAnError)
{
    const auto vm = signIn();
    show(vm);
    // Reads the colour and width shown at this moment, which change over a transition. After a
    // change of state the scene must settle before this is called.
    auto border = [&](const char* id) {
        const auto* box = field(id)->findChild<QQuickItem*>(QStringLiteral("authInputBox"));
        return std::make_pair(box->property("shownBorderColor").value<QColor>(),
                              box->property("shownBorderWidth").toDouble());
    };
    EXPECT_EQ(border("Phone"), std::make_pair(common::presentation::AppColors::Default.bg4.toQColor(), 0.75));
    // Drawn at least one device pixel thick, so that it shows at one pixel per dp.
    ASSERT_EQ(scene().window().effectiveDevicePixelRatio(), 1.0);
    // border.width is a grouped property. QObject::property() does not follow the dot, so it is
    // read through QQmlProperty.
    EXPECT_EQ(QQmlProperty::read(field("Phone")->findChild<QQuickItem*>(QStringLiteral("authInputBox")),
                                 QStringLiteral("border.width"))
                  .toDouble(),
              1.0);
    focus("Phone");
    settleAll();
    EXPECT_EQ(border("Phone"), std::make_pair(common::presentation::AppColors::Default.white.toQColor(), 1.5));
    // The focus changes the border of its own field and leaves the other one thin.
    EXPECT_EQ(border("Password"), std::make_pair(common::presentation::AppColors::Default.bg4.toQColor(), 0.75));
    picture("sign_in_border_focused_400x800.png");
    vm->sendAction(cauth::FocusChanged{}); // the whole form validated: errors on both
    settleAll();
    EXPECT_EQ(border("Password").first, common::presentation::AppColors::Default.error.toQColor());
    // The phone field still has the focus, so red here shows that an error takes precedence over
    // the white of the focus.
    EXPECT_EQ(border("Phone").first, common::presentation::AppColors::Default.error.toQColor());
    picture("sign_in_border_error_400x800.png");
}

TEST_F(AuthScreenTest, APasswordStartsMaskedAndTheIconShowsIt)
{
    const auto vm = signIn();
    show(vm);
    focus("Password");
    type(QStringLiteral("secret12"));
    settleAll();
    EXPECT_EQ(inputOf("Password")->property("echoMode").toInt(), 2); // TextInput.Password
    // displayText is what the input draws, while its text keeps the real password. Eight
    // characters typed give eight bullets (U+2022).
    EXPECT_EQ(inputOf("Password")->property("displayText").toString(), QString(8, QChar(0x2022)));
    picture("password_masked_400x800.png");
    scene().click(field("Password")->findChild<QQuickItem*>(QStringLiteral("authTrailingIconButton")));
    settleAll();
    EXPECT_EQ(inputOf("Password")->property("displayText").toString(), "secret12");
    picture("password_shown_400x800.png");
    // The second click must mask the text again, so the icon is a toggle and not a one-way switch.
    scene().click(field("Password")->findChild<QQuickItem*>(QStringLiteral("authTrailingIconButton")));
    settleAll();
    EXPECT_EQ(inputOf("Password")->property("displayText").toString(), QString(8, QChar(0x2022)));
}

TEST_F(AuthScreenTest, NextWalksTheFieldsAndGoSendsTheFormEvenWhileTheButtonIsDisabled)
{
    const auto vm = signIn();
    show(vm);
    focus("Phone");
    // On a field with another after it, Return moves the focus on and sends nothing.
    scene().key(Qt::Key_Return);
    EXPECT_TRUE(inputOf("Password")->hasActiveFocus());
    // Makes sure of the condition the test is about: the next Return has to work although the
    // button is disabled.
    EXPECT_FALSE(vm->stateValue().primaryButtonEnabled());
    // The password is the last field, so here Return sends the form.
    scene().key(Qt::Key_Return);
    settle();
    // The request ran its pipeline: the empty form shows its errors.
    EXPECT_TRUE(cauth::testing::itemOf(vm->stateValue(), "Phone").error.has_value());
}

TEST_F(AuthScreenTest, TheCodeStepShowsItsCellsTitleAndStepCounter)
{
    auto manager = std::make_shared<common::account::RestoreFlowManagerImpl>(account);
    // The address has to be in the manager before the view model is made, since the code step
    // names it in its title.
    manager->init(QStringLiteral("8613812345678"), AuthMethod::Phone);
    const auto vm = make<cauth::RestoreCodeVMImpl>(tracking, deps, context, checker, account, loading, manager, configs,
                                                   support, snackBar);
    show(vm);
    // The number appears as it was given to the manager, with its 86, unlike the phone field,
    // which strips it.
    EXPECT_EQ(scene().find("authTitle")->property("text").toString(), "We sent the code to 8613812345678");
    EXPECT_EQ(scene().find("stepCounterText")->property("text").toString().contains("/"), true);
    focus("Code");
    // The letter is dropped on the way in, so the cells fill without a gap: 1, 2, 3.
    type(QStringLiteral("12a3"));
    settleAll();
    EXPECT_EQ(vm->stateValue().confirmCode(), "123");
    QStringList shownCells;
    for (int i = 0; i < 5; ++i) {
        // The cell's content now (a leaving one has gone by the end of the switch).
        auto* content = scene().find(QStringLiteral("codeCell%1").arg(i))->property("currentItem").value<QQuickItem*>();
        // A cell without content adds "?", so it shows up as a difference in the list below and
        // does not end the test with a null pointer.
        shownCells.append(content ? content->property("text").toString() : QStringLiteral("?"));
    }
    // Cells not yet filled show a dash.
    EXPECT_EQ(shownCells, QStringList({"1", "2", "3", "-", "-"}));
    picture("restore_code_400x800.png");
}

TEST_F(AuthScreenTest, TheCodeFieldsUnseenShowHideIconTakesNoClicks)
{
    auto manager = std::make_shared<common::account::RestoreFlowManagerImpl>(account);
    manager->init(QStringLiteral("8613812345678"), AuthMethod::Phone);
    const auto vm = make<cauth::RestoreCodeVMImpl>(tracking, deps, context, checker, account, loading, manager, configs,
                                                   support, snackBar);
    show(vm);
    QQuickItem* code = field("Code");
    auto* box = code->findChild<QQuickItem*>(QStringLiteral("authInputBox"));
    // The state before the click is kept because the check is that nothing changes, whichever way
    // the field starts.
    const bool hidden = code->property("hidden").toBool();
    // Where the icon of a text field would be: the box's end, 12 dp in.
    scene().click(box, QPointF(box->width() - 12 - 16, box->height() / 2));
    settleAll();
    EXPECT_EQ(code->property("hidden").toBool(), hidden);
}

TEST_F(AuthScreenTest, TheCodeCellsTakeOneCharacterEachBeyondTheBasicPlaneToo)
{
    // The cells are drawn alone, without a view model, so a small window is enough and the text
    // can be set directly.
    open({200, 60});
    ASSERT_TRUE(scene().load(R"(import QtQuick
        import Tanvex.Ui.Auth
        Item { CodeFieldDecoration { objectName: "cells"; text: "\u{1D7CF}2\u{1D7D1}" } })"))
        << scene().errors().toStdString();
    settleAll();
    QStringList shownCells;
    for (int i = 0; i < 5; ++i) {
        auto* content = scene().find(QStringLiteral("codeCell%1").arg(i))->property("currentItem").value<QQuickItem*>();
        shownCells.append(content ? content->property("text").toString() : QStringLiteral("?"));
    }
    // The text has three characters but five UTF-16 units, as the first and last take a surrogate
    // pair each. Splitting by units would fill the five cells with broken halves; splitting by
    // characters fills three and leaves two dashes.
    EXPECT_EQ(shownCells,
              QStringList({QString::fromUcs4(U"\U0001D7CF"), "2", QString::fromUcs4(U"\U0001D7D1"), "-", "-"}));
}

TEST_F(AuthScreenTest, TheRestoreFormOnAShortWindowPutsTheLargeGapAtTheBottom)
{
    auto manager = std::make_shared<common::account::RestoreFlowManagerImpl>(account);
    const auto vm = make<cauth::RestoreVMImpl>(AuthMethod::Phone, deps, context, checker, account, manager, loading,
                                               tracking, configs, support, snackBar);
    show(vm, {400, 700});
    // The free height goes to one of two gaps. At 700 the large gap closes and the bottom one
    // opens; at 800 it is the other way round. Checking both gaps in both windows makes sure they
    // never share the space in these two cases.
    EXPECT_EQ(scene().find("authGapLarge")->height(), 0);
    EXPECT_GT(scene().find("authGapBottom")->height(), 0);
    picture("restore_400x700.png");
    const auto tall = make<cauth::RestoreVMImpl>(AuthMethod::Email, deps, context, checker, account, manager, loading,
                                                 tracking, configs, support, snackBar);
    // Builds a new scene in place of the first, so the finds below look at the tall window.
    show(tall, {400, 800});
    EXPECT_GT(scene().find("authGapLarge")->height(), 0);
    EXPECT_EQ(scene().find("authGapBottom")->height(), 0);
    picture("restore_email_400x800.png");
}

TEST_F(AuthScreenTest, SignInAndSignUpOnAShortWindow)
{
    show(signIn(AuthMethod::Email), {400, 700});
    picture("sign_in_email_400x700.png");
    // The sign-up form is made with no current account, so this comes before its view model is
    // created.
    account->current.setValue(nullptr);
    show(make<cauth::SignUpVMImpl>(cauth::SignUpSetup{false, AuthMethod::Phone}, deps, context, checker, account,
                                   loading, tracking, configs, support, snackBar),
         {400, 700});
    picture("sign_up_phone_400x700.png");
    // The pointer is checked first, then the visibility, since an item can be in the scene and
    // still be hidden.
    EXPECT_NE(scene().find("authSecondaryButton"), nullptr);
    EXPECT_TRUE(scene().find("authSecondaryButton")->isVisible());
}

TEST_F(AuthScreenTest, TheChangeFormsHaveNoTabsAndNoSecondaryButton)
{
    show(make<cauth::ChangePasswordVMImpl>(deps, context, checker, account, loading, tracking, configs, support,
                                           snackBar));
    // The tabs are not in the scene at all, whereas the secondary button is there but hidden. The
    // two therefore need different checks, and a null check on the button would fail.
    EXPECT_EQ(scene().find("authTabs"), nullptr);
    EXPECT_FALSE(scene().find("authSecondaryButton")->isVisible());
    picture("change_password_400x800.png");
}

// --- pop-ups ---

class AuthPopUpsTest : public AuthScreenTest {
protected:
    // `element` filling a dimmed window of `size`, given `vm`.
    void showPopUp(const char* element, QObject* vm, QSize size = {400, 800})
    {
        open(size);
        // Set before loading, because the bindings look the name up when the element is created.
        // The context does not own the object: the calling test keeps the view model alive while
        // it uses the scene.
        scene().engine().rootContext()->setContextProperty("popUpVM", vm);
        ASSERT_TRUE(
            scene().load(QByteArray(R"(import QtQuick
            import Tanvex.Ui.Auth
            import Tanvex.Presentation.Theme
            Rectangle { color: AppColors.black2
                )") + element +
                         R"( { objectName: "popUpUnderTest"; y: 120; x: 24; availableWidth: 400; vm: popUpVM } })"))
            << scene().errors().toStdString();
        // Entry transitions and pictures are finished when this returns, so a test can take its
        // picture at once.
        settleAll();
    }
    // The texts a user could read now. Items without a text property give an invalid value and are
    // passed over, and isVisible() is also false for an item inside a hidden parent.
    QStringList texts()
    {
        QStringList out;
        for (auto* item : scene().root()->findChildren<QQuickItem*>()) {
            const QVariant text = item->property("text");
            if (text.isValid() && !text.toString().isEmpty() && item->isVisible()) {
                out.append(text.toString());
            }
        }
        return out;
    }
};

TEST_F(AuthPopUpsTest, TheDeviceLimitPopUpOffersManagingAndClosing)
{
    // A launcher whose link sources yield nothing and whose opener does nothing, so no browser can
    // start from the test.
    auto web = std::make_shared<common::utils::AppWebLauncher>(
        []() -> common::coroutines::Task<std::optional<QString>> { co_return std::nullopt; },
        []() -> common::coroutines::Task<QString> { co_return QString(); }, [](const QString&) {});
    const auto vm = make<cauth::DevicesLimitReachedVMImpl>(context, web, deps);
    showPopUp("DevicesLimitReachedPopUp", vm.get());
    picture("popup_devices_limit_400x800.png");
    EXPECT_TRUE(texts().contains("Device limit reached"));
    EXPECT_TRUE(texts().contains("Manage devices"));
    // Calls the pop-up's own run function with its primary action, both looked up by name.
    // Arguments of a function written in QML are passed as QVariant.
    QMetaObject::invokeMethod(scene().find("popUpUnderTest"), "run",
                              Q_ARG(QVariant, scene().find("popUpUnderTest")->property("primaryAction")));
    // The navigator here records the names of the calls it gets, which shows where the action
    // ended up.
    EXPECT_EQ(navigator.calls, QStringList({"openDeviceLimitManage"}));
    scene().click(scene().find("popUpClose"));
    // Just the last call is compared, as the list still holds the one from the primary action.
    EXPECT_EQ(navigator.calls.last(), "dismissDevicesLimitReachedPopUp");
}

TEST_F(AuthPopUpsTest, TheDeviceSignOutPopUpNamesTheDeviceAndHasNoCloseControl)
{
    // The device type and name are what the pop-up shows; "d1" and "tok" are there for the
    // request. The navigator can be null because this test sends neither Cancel nor Confirm.
    const auto vm =
        std::make_shared<DeviceSignOutVMImpl>(navigation::DeviceSignOutArgs(QStringLiteral("MacOS"),
                                                                            QStringLiteral("MacBookPro18,3"),
                                                                            QStringLiteral("d1"),
                                                                            QStringLiteral("tok")),
                                              nullptr, context, loading, account);
    showPopUp("DeviceSignOutPopUp", vm.get());
    picture("popup_device_sign_out_400x800.png");
    // The close control exists but is hidden for this pop-up, so the way out is its Cancel button.
    EXPECT_FALSE(scene().find("popUpClose")->isVisible());
    const QStringList shown = texts();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& t) {
        // Compares the end of the message: a blank line, then the type and the name on lines of
        // their own. The sentence before them may change without breaking the test.
        return t.endsWith("removed:\n\nMacOS\nMacBookPro18,3");
    })) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Confirm"));
    EXPECT_TRUE(shown.contains("Cancel"));
}

TEST_F(AuthPopUpsTest, TheAccountExistsPopUpOffersSignInRegistrationAndClose)
{
    const auto vm = make<cauth::HasAccountVMImpl>(context, deps);
    showPopUp("HasAccountPopUp", vm.get());
    picture("popup_has_account_400x800.png");
    EXPECT_TRUE(texts().contains("Account exists"));
    EXPECT_TRUE(texts().contains("Registration"));
    scene().click(scene().find("popUpClose"));
    // Closing asks for nothing but the dismissal: neither sign-in nor registration may be called
    // along with it.
    EXPECT_EQ(navigator.calls, QStringList({"dismissHasAccountPopUp"}));
}

TEST_F(AuthPopUpsTest, TheRestorationPopUpHasTheTextOfItsMethod)
{
    // Two counters, one for each callback, so that the test can tell the close control from the
    // sign-in button.
    int signIns = 0;
    int dismissals = 0;
    open({400, 800});
    const navigation::RestorationSuccessfulVM model(AuthMethod::Email,
                                                    common::presentation::Callback([&] { ++dismissals; }),
                                                    common::presentation::Callback([&] { ++signIns; }));
    // The model is a value and not a QObject, so it goes into the context as a QVariant copy.
    scene().engine().rootContext()->setContextProperty("restoration", QVariant::fromValue(model));
    ASSERT_TRUE(scene().load(R"(import QtQuick
        import Tanvex.Ui.Auth
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.black2
            RestorationSuccessfulPopUp { objectName: "popUpUnderTest"; y: 120; x: 24; availableWidth: 400; vm: restoration } })"))
        << scene().errors().toStdString();
    settleAll();
    picture("popup_restoration_success_400x800.png");
    // The sentence belongs to the e-mail method the model was made with.
    EXPECT_TRUE(texts().contains("You've successfully changed your password."));
    scene().click(scene().find("popUpClose"));
    EXPECT_EQ(dismissals, 1);
    // Closing must not run the sign-in callback too.
    EXPECT_EQ(signIns, 0);
}

// On a window 700 high each pop-up fits as placed: the whole card in the window, no text cut
// short, and every button it shows inside the window, where a click reaches its view model.
TEST_F(AuthPopUpsTest, OnAShortWindowThePopUpsShowEverythingAndEveryButtonIsReachable)
{
    auto web = std::make_shared<common::utils::AppWebLauncher>(
        []() -> common::coroutines::Task<std::optional<QString>> { co_return std::nullopt; },
        []() -> common::coroutines::Task<QString> { co_return QString(); }, [](const QString&) {});
    const auto hasAccount = make<cauth::HasAccountVMImpl>(context, deps);
    const auto limit = make<cauth::DevicesLimitReachedVMImpl>(context, web, deps);
    // What differs between the pop-ups. A further one can be added as a row, provided its view
    // model reports every click to the recording navigator.
    const struct {
        const char* element;
        QObject* vm;
        const char* picture;
    } popUps[] = {{"HasAccountPopUp", hasAccount.get(), "popup_has_account_400x700.png"},
                  {"DevicesLimitReachedPopUp", limit.get(), "popup_devices_limit_400x700.png"}};
    // Must match the size given to showPopUp below, as the rectangles are compared with it in
    // scene coordinates.
    const QRectF window(0, 0, 400, 700);
    const auto inScene = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (const auto& p : popUps) {
        // Names the pop-up in the message of a failing check, which the shared lines of the loop
        // could not tell.
        SCOPED_TRACE(p.element);
        showPopUp(p.element, p.vm, {400, 700});
        picture(p.picture);
        QQuickItem* card = scene().find("popUpUnderTest");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(window.contains(inScene(card))) << "the card is cut off at " << inScene(card).bottom();
        for (auto* item : card->findChildren<QQuickItem*>()) {
            // truncated is a property of QML's Text. Items without it give an invalid value, which
            // reads as false, so they pass.
            if (item->isVisible() && item->property("truncated").toBool()) {
                ADD_FAILURE() << "cut short: " << item->property("text").toString().toStdString();
            }
        }
        int buttons = 0;
        // A pop-up need not have each of these four. Names that are absent or hidden are skipped
        // below and not counted.
        for (const char* name : {"popUpPrimary", "popUpSecondary", "popUpTertiary", "popUpClose"}) {
            QQuickItem* button = scene().find(QString::fromLatin1(name));
            if (button == nullptr || !button->isVisible()) {
                continue;
            }
            ++buttons;
            EXPECT_TRUE(window.contains(inScene(button))) << name << " is outside the window";
            // The number of calls so far. A click counts as working if the list grows, whichever
            // call it adds.
            const qsizetype before = navigator.calls.size();
            // The navigator just records, so the pop-up stays open after a click and the next
            // button can be tried in the same scene.
            scene().click(button);
            settleAll();
            EXPECT_GT(navigator.calls.size(), before) << "a click on " << name << " does nothing";
        }
        // Without this the loop would pass if it found no buttons at all, for example after a
        // change of their object names.
        EXPECT_GE(buttons, 2); // its action and its close control at least
    }
}

} // namespace
} // namespace tanvex::app::ui::auth
