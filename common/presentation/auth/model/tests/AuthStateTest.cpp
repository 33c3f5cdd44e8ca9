/*
 * Checks AuthState through the forms that AuthStateHelper builds: which items are held and which
 * are shown, how tab changes, typing and validation results produce new states, and what titles,
 * steps and buttons follow from the mode. The tests chain operations on a fresh form and compare
 * the returned values, so they share no state and can run in any order. Small helpers turn items
 * and texts into id lists and look up single items, hidden ones included. The last tests cover the
 * printed forms and the fixed traits of each item type.
 */
#include "common/presentation/auth/model/AuthStateHelper.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

using account::AuthMethod;
using account::AuthMode;
using utils::AuthFormError;
using Type = AuthInputItem::Type;

// Keeps the order of the list, so comparisons check the display order as well as the membership.
QStringList idsOf(const QList<AuthInputItem>& items)
{
    QStringList out;
    for (const auto& item : items) {
        out.append(item.id);
    }
    return out;
}

// Drops the texts and keeps the ids in order, to show which fields texts() exposes.
QStringList keysOf(const utils::FormFields& texts)
{
    QStringList out;
    for (const auto& [id, text] : texts) {
        out.append(id);
    }
    return out;
}

// Searches itemsMap() rather than items(), so hidden items are found too. The reference points
// into `state`, which must outlive it; a missing id throws and so fails the test instead of
// comparing against a made-up item.
const AuthInputItem& itemOf(const AuthState& state, const QString& id)
{
    for (const auto& [key, item] : state.itemsMap()) {
        if (key == id) {
            return item;
        }
    }
    throw std::logic_error("no item");
}

// One flag drives both showForgotPassword and showSignUp, so the form has both extra links or
// neither.
AuthState phoneSignIn(bool flags = true)
{
    return AuthStateHelper::signIn(AuthMethod::Phone, std::nullopt, std::nullopt, flags, flags);
}

text::TextData key(const char* k)
{
    return text::textResource(QString::fromLatin1(k));
}

TEST(AuthStateTest, PhoneSignInHoldsThreeItemsAndShowsPhoneAndPassword)
{
    const AuthState state = phoneSignIn();
    // ids() lists the hidden Email item, while items() and texts() below leave it out because the
    // method is Phone.
    EXPECT_EQ(state.ids(), QStringList({"Phone", "Email", "Password"}));
    EXPECT_EQ(idsOf(state.items()), QStringList({"Phone", "Password"}));
    EXPECT_EQ(keysOf(state.texts()), QStringList({"Phone", "Password"}));
    EXPECT_EQ(state.mode(), AuthMode::SignIn);
    EXPECT_EQ(state.primaryButtonText(), key("action_sign_in"));
    EXPECT_FALSE(state.title());
    EXPECT_FALSE(state.description());
    EXPECT_FALSE(state.stepInfo());
    // An assertion that stops the test, because first() below must not be called on an empty list.
    ASSERT_EQ(state.modeOptions().size(), 1);
    EXPECT_EQ(state.modeOptions().first(), ModeOption(key("sign_in_forgot_password"), AuthMode::Restore));
    EXPECT_EQ(state.secondaryButtonText(), key("sign_in_sign_up"));
    EXPECT_EQ(state.secondaryButtonModeAction(), AuthAction(ChangeAuthMode{AuthMode::SignUp}));
    EXPECT_EQ(state.toolbar().title, key("action_sign_in"));
    // The same key as the title, since the helper's toolbar() passes one text for both.
    EXPECT_EQ(state.toolbar().iosBackTitle, key("action_sign_in"));
    // The size is asserted before the tabs are read by index; index 0 is the phone tab and index 1
    // the e-mail tab.
    ASSERT_EQ(state.tabOptions().size(), 2);
    EXPECT_TRUE(state.tabOptions()[0].selected);
    EXPECT_FALSE(state.tabOptions()[1].selected);
    EXPECT_EQ(*state.tabOptions()[1].type.as<AuthMethod>(), AuthMethod::Email);

    // With the flags off, the link list is empty and the secondary button has neither text nor
    // action.
    const AuthState bare = phoneSignIn(false);
    EXPECT_TRUE(bare.modeOptions().isEmpty());
    EXPECT_FALSE(bare.secondaryButtonText());
    EXPECT_FALSE(bare.secondaryButtonModeAction());
}

TEST(AuthStateTest, SelectTabClearsEveryItemAndSelectsOnlyTheNewTab)
{
    // Email is typed into while the Phone method hides it, and Password gets an error, so the
    // checks below cover clearing of a hidden text and of an error, not just of visible texts.
    const AuthState typed = phoneSignIn()
                                .changeText("Phone", "13812345678")
                                .changeText("Email", "a@b.cn")
                                .changeText("Password", "secret12")
                                .applyValidationResult({{"Password", AuthFormError::PasswordShort}});
    const AuthState email = typed.selectTab(AuthMethod::Email);
    EXPECT_EQ(email.method(), AuthMethod::Email);
    // Walks the whole map, hidden Phone item included; the id is printed to tell which item
    // failed.
    for (const auto& [id, item] : email.itemsMap()) {
        EXPECT_TRUE(item.text.isEmpty()) << id.toStdString();
        EXPECT_FALSE(item.error) << id.toStdString();
    }
    EXPECT_EQ(idsOf(email.items()), QStringList({"Email", "Password"}));
    EXPECT_FALSE(email.tabOptions()[0].selected);
    EXPECT_TRUE(email.tabOptions()[1].selected);
    // What does not depend on the method is carried over unchanged.
    EXPECT_EQ(email.toolbar(), typed.toolbar());
    EXPECT_EQ(email.modeOptions(), typed.modeOptions());
    EXPECT_EQ(email.secondaryButtonModeAction(), typed.secondaryButtonModeAction());
}

TEST(AuthStateTest, LoginFieldsAreTrimmedOfSpacesOnly)
{
    const AuthState spaced = phoneSignIn().changeText("Phone", " 13812345678 ");
    EXPECT_EQ(spaced.phone(), "13812345678");
    // The trim comes before the country code is put in front: " 13812345678 " becomes
    // "13812345678", then "8613812345678". Trimming afterwards would leave a space behind the 86.
    EXPECT_EQ(spaced.login(), "8613812345678");
    // Phone is the first item of the map and visible here, so it is also the first entry of
    // texts(), where the same trim applies.
    EXPECT_EQ(spaced.texts().first().second, "13812345678");

    // A tab is white space but not U+0020, so it must survive; QString::trimmed() would remove it
    // and break this.
    const AuthState tabbed = phoneSignIn().changeText("Phone", "\t13812345678\t");
    EXPECT_EQ(tabbed.phone(), "\t13812345678\t");
    // The escape takes exactly four hex digits, so the string is a no-break space followed by
    // 13812345678. That character must survive as well.
    const AuthState nbsp = phoneSignIn().changeText("Phone", QStringLiteral("\u00a013812345678"));
    EXPECT_EQ(nbsp.phone(), QStringLiteral("\u00a013812345678"));

    // The tab is selected before typing because selectTab() clears every text. With the Email
    // method, login() is the trimmed address without a country code.
    const AuthState email = phoneSignIn().selectTab(AuthMethod::Email).changeText("Email", "  a@b.cn ");
    EXPECT_EQ(email.login(), "a@b.cn");
    // Passwords are taken as typed.
    const AuthState password = phoneSignIn().changeText("Password", " pass word ");
    EXPECT_EQ(password.password(), " pass word ");
    // Password is the last visible item, and its entry in texts() keeps the outer spaces too.
    EXPECT_EQ(password.texts().last().second, " pass word ");
}

TEST(AuthStateTest, ACodeIsValidAtExactlyFiveCharacters)
{
    struct Case {
        QString text;
        bool valid;
    };
    // Five spaces have the right length but are blank, so they are refused. Five full-width digits
    // pass, so the rule counts characters and does not ask for ASCII digits.
    const QList<Case> cases{{"1234", false},
                            {"12345", true},
                            {"123456", false},
                            {"     ", false},
                            {QStringLiteral("\uff11\uff12\uff13\uff14\uff15"), true}};
    for (const Case& c : cases) {
        const AuthState state =
            AuthStateHelper::restoreCode("8613812345678", AuthMethod::Phone, std::nullopt, std::nullopt)
                .changeText("Code", c.text);
        EXPECT_EQ(state.items().first().isValid(), c.valid) << c.text.toStdString();
        // Code is the form's single item, so the button follows its validity directly.
        EXPECT_EQ(state.primaryButtonEnabled(), c.valid) << c.text.toStdString();
    }
    // Five characters are enough by length; the error alone makes this item invalid.
    AuthInputItem withError = AuthInputItem("Code", "12345", std::nullopt, std::nullopt, std::nullopt, Type::Code)
                                  .applyValidationResult(AuthFormError::CodeEmpty);
    EXPECT_FALSE(withError.isValid());
}

TEST(AuthStateTest, BlankItemsDisableThePrimaryButton)
{
    EXPECT_FALSE(phoneSignIn().primaryButtonEnabled());
    // The password is filled in, so the blank phone text is what keeps the button off.
    const AuthState spaces = phoneSignIn().changeText("Phone", "   ").changeText("Password", "secret12");
    EXPECT_FALSE(spaces.primaryButtonEnabled());
    // Email is still empty here, but it is hidden by the Phone method and does not count.
    const AuthState filled = phoneSignIn().changeText("Phone", "13812345678").changeText("Password", "secret12");
    EXPECT_TRUE(filled.primaryButtonEnabled());
    // A form without visible items can always be sent.
    EXPECT_TRUE(AuthState().primaryButtonEnabled());
}

TEST(AuthStateTest, ANewPasswordClearsTheConfirmationsErrorButNotTheOtherWayRound)
{
    // Both items start with an error, so each change below shows which errors it clears and which
    // it leaves.
    const AuthState failed = AuthStateHelper::restoreNewPassword(AuthMethod::Email, std::nullopt, std::nullopt)
                                 .changeText("Password", "secret12")
                                 .changeText("ConfirmPassword", "secret13")
                                 .applyValidationResult({{"Password", AuthFormError::PasswordShort},
                                                         {"ConfirmPassword", AuthFormError::ConfirmPasswordNoMatch}});
    // The confirmation loses its error but keeps its text; changing the password must not wipe
    // what was typed there.
    const AuthState newPassword = failed.changeText("Password", "secret13");
    EXPECT_FALSE(itemOf(newPassword, "Password").error);
    EXPECT_FALSE(itemOf(newPassword, "ConfirmPassword").error);
    EXPECT_EQ(itemOf(newPassword, "ConfirmPassword").text, "secret13");

    const AuthState newConfirmation = failed.changeText("ConfirmPassword", "secret12");
    // The item stores the message made from the error code, so the comparison goes through
    // utils::message(). The password's own error stays until that field changes or a new result is
    // applied.
    EXPECT_EQ(itemOf(newConfirmation, "Password").error, utils::message(AuthFormError::PasswordShort));
    EXPECT_FALSE(itemOf(newConfirmation, "ConfirmPassword").error);

    // An unknown id gives back an equal state, errors included, rather than throwing or adding an
    // item.
    EXPECT_EQ(failed.changeText("Nothing", "x"), failed);
}

TEST(AuthStateTest, ValidationResultsReachHiddenItemsAndAnEmptyMapClearsAll)
{
    // The method is Phone, so Email is hidden, yet it has to take its error like the visible
    // Password. Phone is not in the map and ends up without one.
    const AuthState failed = phoneSignIn().applyValidationResult(
        {{"Email", AuthFormError::EmailEmpty}, {"Password", AuthFormError::PasswordEmpty}});
    EXPECT_EQ(itemOf(failed, "Email").error, utils::message(AuthFormError::EmailEmpty));
    EXPECT_EQ(itemOf(failed, "Password").error, utils::message(AuthFormError::PasswordEmpty));
    EXPECT_FALSE(itemOf(failed, "Phone").error);
    // An empty result is not a no-op: an id that is absent from the map loses its error, so here
    // all of them are cleared.
    const AuthState cleared = failed.applyValidationResult({});
    for (const auto& [id, item] : cleared.itemsMap()) {
        EXPECT_FALSE(item.error) << id.toStdString();
    }
}

// The steps run 1, 2, 3 of 3 through restore, restoreCode and restoreNewPassword. The password
// change is the contrast case, with a button text but no title, description or step.
TEST(AuthStateTest, RestoreStepsHaveTheirTitlesDescriptionsAndStepCounter)
{
    struct Case {
        AuthState state;
        std::optional<text::TextData> title;
        std::optional<text::TextData> description;
        std::optional<StepInfo> step;
        const char* button;
    };
    // Used both as the argument of restoreCode() and as the expected string argument of its title,
    // which ties the title to pendingLogin.
    const QString login = QStringLiteral("8613812345678");
    const QList<Case> cases{
        {AuthStateHelper::restore(AuthMethod::Email, std::nullopt, std::nullopt), key("auth_restore_email_title"),
         key("auth_restore_email_description"), StepInfo(1, 3), "action_get_code"},
        {AuthStateHelper::restoreCode(login, AuthMethod::Phone, std::nullopt, std::nullopt),
         text::TextData(text::TextResourceWithStringArgs{"auth_confirm_code_phone_title", "common", {login}}),
         key("auth_confirm_code_phone_description"), StepInfo(2, 3), "action_proceed"},
        {AuthStateHelper::restoreNewPassword(AuthMethod::Phone, std::nullopt, std::nullopt),
         key("auth_set_new_password_phone_title"), std::nullopt, StepInfo(3, 3), "action_confirm"},
        {AuthStateHelper::changePassword(std::nullopt, std::nullopt), std::nullopt, std::nullopt, std::nullopt,
         "action_save"},
    };
    for (const Case& c : cases) {
        // Adds the printed state to each failure message, since the cases share the same
        // expectations below.
        SCOPED_TRACE(toString(c.state).toStdString());
        EXPECT_EQ(c.state.title(), c.title);
        EXPECT_EQ(c.state.description(), c.description);
        EXPECT_EQ(c.state.stepInfo(), c.step);
        EXPECT_EQ(c.state.primaryButtonText(), key(c.button));
    }
    const AuthState code = AuthStateHelper::restoreCode(login, AuthMethod::Phone, std::nullopt, std::nullopt);
    EXPECT_EQ(code.pendingLogin(), login);
    EXPECT_FALSE(code.items().first().hint);
    // Even an empty login is an argument of the title.
    const auto empty = AuthStateHelper::restoreCode(QString(), AuthMethod::Email, std::nullopt, std::nullopt).title();
    // The optional is tested first, so the text is not dereferenced when the title is missing. The
    // text must still be the kind with arguments although the login is a null QString.
    ASSERT_TRUE(empty && empty->as<text::TextResourceWithStringArgs>());
    const AuthState restore = AuthStateHelper::restore(AuthMethod::Email, std::nullopt, std::nullopt);
    // The restore form holds both login items, so its tabs can switch between them, and shows the
    // one for its method.
    EXPECT_EQ(restore.ids(), QStringList({"Phone", "Email"}));
    EXPECT_EQ(idsOf(restore.items()), QStringList({"Email"}));
}

TEST(AuthStateTest, SignUpWithAnAccountIsTheSampleMailFormWithoutTheWayToSignIn)
{
    const AuthState sample = AuthStateHelper::signUp(true, AuthMethod::Email, std::nullopt, std::nullopt);
    EXPECT_EQ(sample.mode(), AuthMode::SignUpSampleMail);
    EXPECT_EQ(sample.primaryButtonText(), key("action_sign_up_sample_mail"));
    EXPECT_FALSE(sample.secondaryButtonText());
    // Index 1 is the e-mail tab, matching the method passed in.
    EXPECT_TRUE(sample.tabOptions()[1].selected);

    const AuthState plain = AuthStateHelper::signUp(false, AuthMethod::Phone, std::nullopt, std::nullopt);
    EXPECT_EQ(plain.mode(), AuthMode::SignUp);
    EXPECT_EQ(plain.primaryButtonText(), key("action_sign_up"));
    // Without an account, the label and the action leading to SignIn are both present, the
    // opposite of the sample form above.
    EXPECT_EQ(plain.secondaryButtonText(), key("sign_up_sign_in"));
    EXPECT_EQ(plain.secondaryButtonModeAction(), AuthAction(ChangeAuthMode{AuthMode::SignIn}));
    EXPECT_TRUE(plain.modeOptions().isEmpty());
    EXPECT_EQ(plain.toolbar().title, key("sign_up_toolbar"));
}

TEST(AuthStateTest, ChangeFormsShowAllTheirItems)
{
    const AuthState password = AuthStateHelper::changePassword(std::nullopt, std::nullopt);
    EXPECT_EQ(password.method(), AuthMethod::Email);
    // Both password items show although the method is Email, because only the login field of the
    // other method is left out.
    EXPECT_EQ(idsOf(password.items()), QStringList({"OldPassword", "Password"}));
    const AuthState phone = AuthStateHelper::changePhone(std::nullopt, std::nullopt);
    // Nothing has been typed, so login() is the country code followed by an empty phone: an empty
    // field does not give an empty login.
    EXPECT_EQ(phone.login(), "86");
    EXPECT_EQ(phone.items().first().hint, key("new_phone"));
    // The form has no Email item, and reading it must throw instead of returning an empty string.
    // The cast to void discards the [[nodiscard]] result on purpose.
    EXPECT_THROW((void)phone.email(), std::logic_error);
    const AuthState email = AuthStateHelper::changeEmail(std::nullopt, std::nullopt);
    EXPECT_EQ(email.method(), AuthMethod::Email);
    EXPECT_EQ(idsOf(email.items()), QStringList({"Email"}));
    EXPECT_EQ(email.items().first().hint, key("new_email"));
}

TEST(AuthStateTest, TextFormsHideSecrets)
{
    const AuthState state = phoneSignIn().changeText("Phone", "13812345678").changeText("Password", "secret12");
    const QString text = toString(state);
    EXPECT_FALSE(text.contains("secret12"));
    // Checks that the item is still printed with its id and that just the text is masked, not that
    // the whole item is missing.
    EXPECT_TRUE(text.contains("Password=AuthInputItem(id=Password, text=***"));
    // The phone number is not treated as a secret and is printed as typed.
    EXPECT_TRUE(text.contains("text=13812345678"));
    // An e-mail login is used because pendingLogin is printed too: a phone such as 8613812345678
    // contains "12345" and would make the check below fail even with the code masked.
    const AuthState code = AuthStateHelper::restoreCode("a@b.cn", AuthMethod::Email, std::nullopt, std::nullopt)
                               .changeText("Code", "12345");
    EXPECT_FALSE(toString(code).contains("12345"));
    EXPECT_EQ(toString(AuthAction(SelectTab{AuthMethod::Email})), "SelectTab(method=Email)");
    EXPECT_EQ(toString(AuthAction(Close{})), "Close");
    EXPECT_EQ(toString(AuthEvent(HideKeyboard{})), "HideKeyboard");
}

// These traits come from the type alone, through free functions, so no form is needed.
TEST(AuthStateTest, ItemKindsFixTheirKeyboardColourAndMasking)
{
    EXPECT_EQ(keyboardType(Type::Code), AuthInputItem::KeyboardType::Number);
    EXPECT_EQ(keyboardType(Type::Phone), AuthInputItem::KeyboardType::Phone);
    EXPECT_EQ(textColor(Type::Password), presentation::AppColors::Default.text2);
    // Code can be hidden like Password but does not share its colour, so masking and colour have
    // to stay separate rules.
    EXPECT_EQ(textColor(Type::Code), presentation::AppColors::Default.text1);
    EXPECT_TRUE(hideable(Type::Password));
    EXPECT_TRUE(hideable(Type::Code));
    EXPECT_FALSE(hideable(Type::Email));
}

} // namespace
} // namespace tanvex::common::auth
