/*
 * Tests the form's state holder on its own, with no view model around it. Each form field is an
 * editable object whose text is copied into an immutable-looking snapshot read through
 * currentState(), where the validation errors are kept too. The tests edit fields, validate or
 * switch tabs, and compare the two sides.
 */
#include "common/presentation/auth/viewmodels/AuthStateVM.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

using account::AuthMethod;
using testing::itemOf;
using utils::AuthFormError;

class AuthStateVMTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    // Builds the holder without back and support actions, since the tests here use only its fields
    // and state.
    std::shared_ptr<AuthStateVM> signIn()
    {
        return AuthStateVM::signIn(AuthMethod::Phone, std::nullopt, std::nullopt, checker, true, true);
    }
};

// Keeps the container's own order, so the comparisons check the order of the fields as well as
// their presence.
QStringList idsOf(const AuthStateVM::Fields& fields)
{
    QStringList out;
    for (const auto& [id, value] : fields) {
        out.append(id);
    }
    return out;
}

TEST_F(AuthStateVMTest, EveryFieldsTextReachesTheState)
{
    const auto holder = signIn();
    EXPECT_EQ(idsOf(holder->fields()), QStringList({"Phone", "Email", "Password"}));
    // The leading space is dropped and 86 is put in front, so this input becomes the login
    // 8613812345678.
    holder->field("Phone")->setText(" 13812345678");
    holder->field("Password")->setText("secret12");
    EXPECT_EQ(holder->currentState().login(), "8613812345678");
    EXPECT_EQ(holder->currentState().password(), "secret12");
}

TEST_F(AuthStateVMTest, TheWatchersFollowTheTextOnlySoMovingTheCursorKeepsTheError)
{
    const auto holder = signIn();
    holder->field("Phone")->setText("138");
    EXPECT_FALSE(holder->validate());
    EXPECT_EQ(itemOf(holder->currentState(), "Phone").error, utils::message(AuthFormError::PhoneShort));

    // The text is the same 138 and only the selection moves, so the error stays. The next edit
    // changes the text to 1380 and clears the error, though nothing has validated the new number.
    holder->field("Phone")->setValue("138", 0, 2);
    EXPECT_EQ(itemOf(holder->currentState(), "Phone").error, utils::message(AuthFormError::PhoneShort));
    holder->field("Phone")->setValue("1380", 4, 4);
    EXPECT_FALSE(itemOf(holder->currentState(), "Phone").error);
}

TEST_F(AuthStateVMTest, ValidateWritesEveryErrorAndAnswersWhetherTheFormIsClean)
{
    const auto holder = signIn();
    EXPECT_FALSE(holder->validate());
    EXPECT_EQ(itemOf(holder->currentState(), "Phone").error, utils::message(AuthFormError::PhoneEmpty));
    EXPECT_EQ(itemOf(holder->currentState(), "Password").error, utils::message(AuthFormError::PasswordEmpty));
    // The hidden e-mail field is not checked.
    EXPECT_FALSE(itemOf(holder->currentState(), "Email").error);

    holder->field("Phone")->setText("13812345678");
    holder->field("Password")->setText("secret12");
    bool ran = false;
    // The callback has to run before doIfFieldsValid returns, since ran is read straight
    // afterwards. The pass also clears the errors left by the failed validation above.
    holder->doIfFieldsValid([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(itemOf(holder->currentState(), "Phone").error);
}

TEST_F(AuthStateVMTest, SelectTabEmptiesEveryFieldAndTheStatesTexts)
{
    const auto holder = signIn();
    holder->field("Phone")->setText("13812345678");
    holder->field("Email")->setText("a@b.cn");
    holder->field("Password")->setText("secret12");
    holder->selectTab(AuthMethod::Email);
    // Text lives both in the field objects and in the state, so both are checked. The password is
    // emptied too, although it belongs to neither tab.
    for (const auto& [id, value] : holder->fields()) {
        EXPECT_TRUE(value->text().isEmpty()) << id.toStdString();
        EXPECT_EQ(value->selectionStart(), 0);
    }
    const AuthState state = holder->currentState();
    EXPECT_EQ(state.method(), AuthMethod::Email);
    for (const auto& [id, text] : state.texts()) {
        EXPECT_TRUE(text.isEmpty()) << id.toStdString();
    }
    // Typing again after the switch is followed as before.
    holder->field("Email")->setText("c@d.cn");
    EXPECT_EQ(holder->currentState().email(), "c@d.cn");
}

TEST_F(AuthStateVMTest, TheRestoreFormHasBothLoginFieldsWhateverItsTab)
{
    const auto holder = AuthStateVM::restore(AuthMethod::Email, std::nullopt, std::nullopt, checker);
    EXPECT_EQ(idsOf(holder->fields()), QStringList({"Phone", "Email"}));
}

TEST_F(AuthStateVMTest, AfterOnDestroyTheFieldsNoLongerChangeTheState)
{
    const auto holder = signIn();
    // Ends the copying from fields to state. The field object still accepts text afterwards, and
    // settle() gives a late update the chance to show up before the check.
    holder->onDestroy();
    holder->field("Phone")->setText("13812345678");
    settle();
    EXPECT_TRUE(holder->currentState().phone().isEmpty());
}

TEST_F(AuthStateVMTest, SelectionsAreClampedIntoTheText)
{
    EditableTextValue value;
    int changes = 0;
    QObject::connect(&value, &EditableTextValue::valueChanged, [&] { ++changes; });
    // The start -4 is raised to 0 and the end 99 is lowered to 3, the length of abc.
    value.setValue("abc", -4, 99);
    EXPECT_EQ(value.selectionStart(), 0);
    EXPECT_EQ(value.selectionEnd(), 3);
    // Setting the same value again is still told, so a field showing a refused edit resets.
    value.setValue("abc", 0, 3);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace tanvex::common::auth
