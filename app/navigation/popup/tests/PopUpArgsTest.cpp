/*
 * Checks the pop-up configurations by what callers can observe: JSON form, text form, equality,
 * priority and dismissal. The JSON cases go through two helpers that turn a decode result into a
 * message or a value. The family cases read through a shared pointer to the base class, where the
 * `type` field picks the class. The slot cases push configurations through the navigator of a
 * route harness and look at which one is left showing.
 */
#include "app/navigation/modal/ModalVMArgs.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, and QString lives in the global
// namespace, so this overload has to stay outside the tanvex namespaces for failed expectations to
// print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::account::AuthMethod;
using common::json::fromJson;
using common::json::toJsonString;
using common::text::TextString;
using Method = InAppUpdateArgs::Method;
using PopUp = std::shared_ptr<const PopUpVMArgs>;

// Gives the decode error's message for comparison. A successful decode yields the marker
// "<decoded>" instead, because `error()` must not be called on a result that holds a value; a test
// expecting an error then fails with that marker in its output.
template <class T>
QString failure(QByteArrayView json)
{
    const auto r = fromJson<T>(json);
    return r ? QStringLiteral("<decoded>") : r.error().message;
}

// Decodes a value that the test takes for granted. The fatal ASSERT macros need a void function,
// so a failed decode is recorded with ADD_FAILURE and the throw then leaves the test before a
// missing value can be used.
template <class T>
T read(QByteArrayView json)
{
    auto r = fromJson<T>(json);
    if (!r) {
        ADD_FAILURE() << r.error().message.toStdString();
        throw std::runtime_error("unreadable");
    }
    // `*r` is an lvalue inside the result, so without std::move the value would be copied.
    return std::move(*r);
}

// --- the update offer: priority and dismissal from its kind ---

TEST(InAppUpdateArgsTest, AForceUpdateWritesOnlyItsKindAndCannotBeTappedAway)
{
    const InAppUpdateArgs force(Method::Force);
    EXPECT_EQ(force.priority(), 3);
    EXPECT_FALSE(force.outsideDismissable());
    // The dismissal flag is left out of the JSON because it equals the one derived from the kind,
    // false for Force.
    EXPECT_EQ(toJsonString(force), R"({"updateMethod":"Force"})");
    // With no flag in the JSON, reading derives it from the kind again, so Force comes back as not
    // dismissable.
    const auto back = read<InAppUpdateArgs>(R"({"updateMethod":"Force"})");
    EXPECT_FALSE(back.outsideDismissable());

    const InAppUpdateArgs regular(Method::Regular);
    EXPECT_EQ(regular.priority(), 1);
    EXPECT_TRUE(regular.outsideDismissable());
    EXPECT_EQ(toJsonString(regular), R"({"updateMethod":"Regular"})");
}

TEST(InAppUpdateArgsTest, AReadDismissalWinsAndTakesNoPartInEquality)
{
    // The JSON contradicts the kind on purpose: Force alone would give false, and the written true
    // must win. The priority has no such override and stays at the 3 that Force gives.
    const auto read1 = read<InAppUpdateArgs>(R"({"updateMethod":"Force","outsideDismissable":true})");
    EXPECT_EQ(read1.priority(), 3);
    EXPECT_TRUE(read1.outsideDismissable());
    // The right-hand side has the flag false and the left-hand side has it true, yet both equality
    // and hash must ignore that difference.
    EXPECT_EQ(read1, InAppUpdateArgs(Method::Force));
    EXPECT_EQ(read1.hashCode(), InAppUpdateArgs(Method::Force).hashCode());
    EXPECT_EQ(read1.toString(), "InAppUpdateArgs(updateMethod=Force)");
    // Here the flag differs from the kind's own value, so it is written, and another read would
    // restore it.
    EXPECT_EQ(toJsonString(read1), R"({"updateMethod":"Force","outsideDismissable":true})");
    EXPECT_EQ(failure<InAppUpdateArgs>("{}"), "Field 'updateMethod' is required for type "
                                              "'com.tanvex.xpl.utils.navigation.popup.InAppUpdateArgs', but it was "
                                              "missing at path $");
}

// --- success, device and restoration pop-ups ---

TEST(PopUpArgsSerial, SuccessDefaultsAreTheAppTexts)
{
    const SuccessArgs onlyDescription(TextString{"done"});
    EXPECT_EQ(onlyDescription.title, textData(AppString::success_title));
    EXPECT_EQ(onlyDescription.buttonText, textData(AppString::action_ok));
    // Title and button text are at their defaults and are therefore absent; the read below has to
    // fill them in again for the two objects to be equal.
    const QString text = toJsonString(onlyDescription);
    EXPECT_EQ(
        text,
        R"({"description":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"done"}})");
    EXPECT_EQ(read<SuccessArgs>(text.toUtf8()), onlyDescription);
    // Omission goes by value, not by how the object was built: passing the default title
    // explicitly gives the same JSON, while a button text of "Yes" has to appear in it.
    EXPECT_EQ(toJsonString(SuccessArgs(TextString{"done"}, textData(AppString::success_title))), text);
    EXPECT_NE(toJsonString(SuccessArgs(TextString{"done"}, TextString{"Yes"})), text);
    EXPECT_EQ(failure<SuccessArgs>("{}"), "Field 'description' is required for type "
                                          "'com.tanvex.xpl.utils.navigation.popup.SuccessArgs', but it was missing "
                                          "at path $");
}

TEST(PopUpArgsSerial, DeviceLimitWritesDevicesAndTokenOnlyWhenGiven)
{
    const ui::account::DevicesState::Device mac{"1", "Mac", "MacBook", false};
    EXPECT_EQ(toJsonString(DevicesLimitReachedArgs("https://l")), R"({"link":"https://l"})");
    const auto linkOnly = read<DevicesLimitReachedArgs>(R"({"link":"https://l"})");
    EXPECT_TRUE(linkOnly.devices.isEmpty());
    EXPECT_EQ(linkOnly.token, std::nullopt);
    // An empty device list counts as the default and is skipped, even though a later argument, the
    // token, is given and written.
    EXPECT_EQ(toJsonString(DevicesLimitReachedArgs("l", {}, "t")), R"({"link":"l","token":"t"})");
    EXPECT_EQ(toJsonString(DevicesLimitReachedArgs("l", {mac})),
              R"({"link":"l","devices":[{"id":"1","displayName":"Mac","model":"MacBook","current":false}]})");
    // With `encodeDefaults` the omitted fields show up: the empty list as [] and the absent token
    // as null.
    EXPECT_EQ(common::json::toJsonString(DevicesLimitReachedArgs("l"), {.encodeDefaults = true}),
              R"({"link":"l","devices":[],"token":null})");
    EXPECT_NE(DevicesLimitReachedArgs("l", {}, "t"), DevicesLimitReachedArgs("l"));
    // The text form masks the token as ***, although the token does count in equality and is
    // written to JSON. Code that prints a configuration must keep this masking.
    EXPECT_EQ(DevicesLimitReachedArgs("l", {mac}, "t").toString(),
              "DevicesLimitReachedArgs(link=l, devices=[Device(id=1, displayName=Mac, model=MacBook, current=false)], "
              "token=***)");
    EXPECT_EQ(failure<DevicesLimitReachedArgs>("{}"), "Field 'link' is required for type "
                                                      "'com.tanvex.xpl.utils.navigation.popup.DevicesLimitReachedArgs',"
                                                      " but it was missing at path $");
    EXPECT_EQ(DeviceSignOutArgs("Mac", "MacBook", "1", "secret").toString(),
              "DeviceSignOutArgs(deviceType=Mac, deviceName=MacBook, deviceId=1, token=***)");
    EXPECT_EQ(failure<DeviceSignOutArgs>(R"({"deviceType":"Mac","deviceName":"MacBook","token":"t"})"),
              "Field 'deviceId' is required for type 'com.tanvex.xpl.utils.navigation.popup.DeviceSignOutArgs', but "
              "it was missing at path $");
}

TEST(PopUpArgsSerial, EnumerationsAreWrittenByName)
{
    EXPECT_EQ(toJsonString(SuccessfulRestorationArgs(AuthMethod::Email)), R"({"method":"Email"})");
    EXPECT_EQ(read<SuccessfulRestorationArgs>(R"({"method":"Phone"})").method, AuthMethod::Phone);
    const AppSocialMediaArgs twitter(ui::menu::AppSocialMediaVM::Type::Twitter);
    EXPECT_EQ(toJsonString(twitter), R"({"media":"Twitter"})");
    EXPECT_EQ(twitter.toString(), "AppSocialMediaArgs(media=Twitter)");
    EXPECT_NE(twitter, AppSocialMediaArgs(ui::menu::AppSocialMediaVM::Type::Telegram));
    // An unknown enumerator is reported with the path of its field, $.media, rather than the root
    // path $ used for a missing field.
    EXPECT_EQ(failure<AppSocialMediaArgs>(R"({"media":"Facebook"})"),
              "'Facebook' is not an id of enum 'com.tanvex.xpl.ui.menu.social.AppSocialMediaVM.Type' at path $.media");
}

// --- the family ---

TEST(PopUpFamily, ObjectsReadBackAsTheirInstanceWithTheDefaults)
{
    const PopUp extension = SystemExtensionNotGrantedArgs::instance();
    EXPECT_EQ(extension->toString(), "SystemExtensionNotGrantedArgs");
    EXPECT_EQ(extension->priority(), 1);
    EXPECT_TRUE(extension->outsideDismissable());
    EXPECT_EQ(toJsonString(extension),
              R"({"type":"com.tanvex.xpl.utils.navigation.popup.SystemExtensionNotGrantedArgs"})");
    for (const PopUp& object :
         std::vector<PopUp>{LogoutArgs::instance(), NoInternetArgs::instance(), extension,
                            HelperStoppedArgs::instance(), SupportQuestionnaireOtherOptionWarningArgs::instance()}) {
        const auto back = fromJson<PopUp>(toJsonString(object).toUtf8());
        ASSERT_TRUE(back) << object->toString().toStdString();
        // Compares addresses, not contents: decoding an object class must hand back the shared
        // instance and not a second object of that class.
        EXPECT_EQ(back->get(), object.get());
    }
    const PopUp qr = std::make_shared<const QRArgs>("https://x");
    const auto back = fromJson<PopUp>(toJsonString(qr).toUtf8());
    ASSERT_TRUE(back);
    // A record is built anew on reading, so it is compared by value. The first `*` unwraps the
    // decode result, the second the shared pointer.
    EXPECT_EQ(**back, *qr);
    EXPECT_EQ(failure<PopUp>(R"({"type":"com.tanvex.xpl.utils.navigation.popup.Nothing"})"),
              "'com.tanvex.xpl.utils.navigation.popup.Nothing' is not a type of family "
              "'com.tanvex.xpl.utils.navigation.popup.PopUpVMArgs' at path $");
}

// No class can be read through the modal family, not even by the family's own name or by a name
// that the pop-up family accepts.
TEST(ModalFamily, AcceptsNoSerialNameAtAll)
{
    using Modal = std::shared_ptr<const ModalVMArgs>;
    for (const char* name : {"com.tanvex.xpl.utils.navigation.modal.ModalVMArgs",
                             "com.tanvex.xpl.utils.navigation.popup.LogoutArgs", ""}) {
        const QByteArray json = QStringLiteral(R"({"type":"%1"})").arg(QLatin1StringView(name)).toUtf8();
        EXPECT_FALSE(fromJson<Modal>(json)) << name;
    }
}

// --- the slot's priority rule ---

class PopUpPriorityTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own harness on
    // the splash screen and no pop-up carries over from another test.
    testing::RouteHarness routes{{CNSplashArgs::instance()}};
    void show(PopUp p) { routes.navigator->showPopUp(std::move(p)); }
};

TEST_F(PopUpPriorityTest, NoInternetStaysOverOrdinaryPopUpsAndYieldsToAForceUpdate)
{
    // Traces the slot rule. NoInternetArgs replaces the logout pop-up and then holds against a
    // regular update of priority 1, so its own priority is above 1. The forced update, at 3,
    // replaces it and later refuses it, so it is below 3, which leaves 2.
    show(LogoutArgs::instance());
    show(NoInternetArgs::instance());
    EXPECT_EQ(routes.shownPopUp(), "NoInternetArgs");
    show(LogoutArgs::instance());
    show(std::make_shared<const InAppUpdateArgs>(Method::Regular));
    EXPECT_EQ(routes.shownPopUp(), "NoInternetArgs");
    EXPECT_FALSE(routes.popUp()->outsideDismissable());
    show(std::make_shared<const InAppUpdateArgs>(Method::Force));
    EXPECT_EQ(routes.shownPopUp(), "InAppUpdateArgs(updateMethod=Force)");
    show(NoInternetArgs::instance());
    show(ReconnectReminderArgs::instance());
    EXPECT_EQ(routes.shownPopUp(), "InAppUpdateArgs(updateMethod=Force)");
}

TEST_F(PopUpPriorityTest, EqualPrioritiesReplaceEachOther)
{
    // The rule is "at least", not "greater": a regular update has priority 1, and a newcomer of
    // priority 1 already replaces it.
    show(std::make_shared<const InAppUpdateArgs>(Method::Regular));
    show(ReconnectReminderArgs::instance());
    EXPECT_EQ(routes.shownPopUp(), "ReconnectReminderArgs");
    show(std::make_shared<const QRArgs>("q"));
    EXPECT_EQ(routes.shownPopUp(), "QRArgs(qr=q)");
    EXPECT_TRUE(routes.popUp()->outsideDismissable());
}

// --- text forms ---

struct TextCase {
    // Becomes the last part of the generated test name, so it must be unique in the list and made
    // of letters and digits.
    const char* name;
    PopUp config;
    const char* text;
};

// Makes GoogleTest show a case by its expected text instead of the raw bytes of the struct. It has
// to be in the namespace of TextCase to be found.
void PrintTo(const TextCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.text, os);
}

class PopUpArgsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PopUpArgsText, PrintsTheClassAndItsFields)
{
    // Calls through the base pointer, so the override of the concrete class is what gets tested.
    EXPECT_EQ(GetParam().config->toString(), QString::fromUtf8(GetParam().text));
}

// The Success case shows how texts print: a TextString as its content, "done", and a text resource
// as its identifier, such as success_title, not as translated words.
INSTANTIATE_TEST_SUITE_P(
    Navigation, PopUpArgsText,
    ::testing::Values(TextCase{"Logout", LogoutArgs::instance(), "LogoutArgs"},
                      TextCase{"HasAccount", HasAccountArgs::instance(), "HasAccountArgs"},
                      TextCase{"CantGoToSupport", CantGoToSupportArgs::instance(), "CantGoToSupportArgs"},
                      TextCase{"Qr", std::make_shared<QRArgs>("q"), "QRArgs(qr=q)"},
                      TextCase{"Share", std::make_shared<ShareInstructionsArgs>("c", "l"),
                               "ShareInstructionsArgs(code=c, link=l)"},
                      TextCase{"Email", std::make_shared<EmailSupportArgs>("h@x"), "EmailSupportArgs(help=h@x)"},
                      TextCase{"Loading", std::make_shared<LoadingArgs>(TextString{"wait"}), "LoadingArgs(text=wait)"},
                      TextCase{"Success", std::make_shared<SuccessArgs>(TextString{"done"}),
                               "SuccessArgs(description=done, title=success_title, buttonText=action_ok)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app::navigation
