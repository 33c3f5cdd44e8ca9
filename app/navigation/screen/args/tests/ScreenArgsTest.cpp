/*
 * Pins down the exact serial text, error messages, equality, hash and text form of the screen
 * configurations. Small helpers write a value, read it back or return the decoding error, and the
 * tests compare the results with literal strings. A record written by its own type has no "type"
 * key; one written through a shared pointer to a family does. Renaming a class, reordering
 * elements or changing a default therefore shows up here as a changed string, and would also
 * affect texts that were written earlier.
 */
#include "app/navigation/screen/args/RemoteArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload sits in the global
// namespace beside QString. It makes a failed comparison show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::account::AccessTier;
using common::account::AuthMethod;
using common::json::fromJson;
using common::json::toJsonString;
using common::text::textHash;
using common::text::TextString;
using ui::account::DevicesState;
using ui::servers::ServerOptionItem;
using Config = std::shared_ptr<const ScreenVMArgs>;

// Writes by the static type of the value, so the text holds just the elements, without a "type"
// key.
template <class T>
QString written(const T& value)
{
    return toJsonString(value);
}

// The parameter type selects the ScreenVMArgs family, which puts the serial name in front of the
// elements.
QString family(const Config& config)
{
    return toJsonString(config);
}

// Decodes a text that is expected to be valid. On an error it records the message and then throws,
// because there is no T to return; the test ends there.
template <class T>
T read(QByteArrayView json)
{
    auto r = fromJson<T>(json);
    if (!r) {
        ADD_FAILURE() << r.error().message.toStdString();
        throw std::runtime_error("unreadable");
    }
    // Moves the value out of the local result, which is not used afterwards.
    return std::move(*r);
}

// Returns the error message. A text that decodes against expectation gives "<decoded>", so the
// comparison fails with a clear value instead of reading an error that is not there.
template <class T>
QString failure(QByteArrayView json)
{
    const auto r = fromJson<T>(json);
    return r ? QStringLiteral("<decoded>") : r.error().message;
}

// The leading space in the title is deliberate test data: it has to survive writing and reading
// unchanged.
ServerOptionItem germany()
{
    return ServerOptionItem::server("de1", TextString{" Germany"}, "DE", false, std::nullopt);
}

// The serial form of germany(), to be kept in step with it. `selected` is written although it is
// false, while description and trailingIcon do not appear.
constexpr const char* kGermany =
    R"({"id":"de1","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":" Germany"},"countryCode":"DE","selected":false})";

// Puts the row in place of %1. QString::arg leaves the braces of the JSON alone, so the expected
// texts can be written without escaping.
QByteArray withGermany(const char* format)
{
    return QString::fromUtf8(format).arg(QString::fromUtf8(kGermany)).toUtf8();
}

// --- the main screen's configuration ---

TEST(VPNArgsSerial, WritesOnlyTheChoiceAndReadsBackEveryDefault)
{
    // With just the row given, every other field equals its default and is left out of the text.
    const VPNArgs args(germany());
    EXPECT_EQ(written(args), withGermany(R"({"choice":%1})"));

    const VPNArgs back = read<VPNArgs>(withGermany(R"({"choice":%1})"));
    EXPECT_EQ(back, args);
    // These checks spell the defaults out, because the equality above would still hold if a
    // default changed on both sides.
    EXPECT_EQ(back.state, common::vpn::VPNState::Idle);
    EXPECT_EQ(back.banner, std::nullopt);
    EXPECT_EQ(back.promoteText, std::nullopt);
    EXPECT_FALSE(back.hasAccount);
    EXPECT_FALSE(back.showPersonalServersHint);
    EXPECT_EQ(back.transition, Transition::Slide);
}

TEST(VPNArgsSerial, FadeIsWrittenFirstAndIgnoredByEqualityHashAndText)
{
    // Not const, since `transition` is set on the finished object and not through the constructor.
    VPNArgs faded(germany());
    faded.transition = Transition::Fade;
    const VPNArgs plain(germany());
    // `transition` heads the record's element list, so it comes before "choice". Slide, the
    // default, is not written.
    EXPECT_EQ(written(faded), withGermany(R"({"transition":"Fade","choice":%1})"));
    EXPECT_EQ(faded, plain);
    EXPECT_EQ(faded.hashCode(), plain.hashCode());
    EXPECT_EQ(faded.toString(), plain.toString());
    // Equality cannot show whether the transition was read, so the field is checked directly.
    EXPECT_EQ(read<VPNArgs>(withGermany(R"({"transition":"Fade","choice":%1})")).transition, Transition::Fade);
}

TEST(VPNArgsSerial, WritesWhatDiffersAndTheBannerWithItsNulls)
{
    // The three absent names must come out as null, not disappear, since BannerArgs marks them as
    // required but nullable.
    const VPNArgs::BannerArgs banner(ui::vpn::BannerState::BannerInfo::Image{common::images::ImageFromWeb{"u"}},
                                     std::nullopt, "connect", std::nullopt, std::nullopt);
    // The last argument equals its default, so the expected text ends with "hasAccount" and has no
    // hint element.
    const VPNArgs args(common::vpn::VPNState::Connected, germany(), banner,
                       ui::vpn::VPNUIState::PromoteConfig::Affiliate, true, false);
    const QString text = written(args);
    EXPECT_EQ(
        text,
        withGermany(
            R"({"state":{"type":"com.ondrava.common.multiplatform.features.vpn.domain.model.VPNState.Connected"},"choice":%1,"banner":{"info":{"type":"com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image","image":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageFromWeb","url":"u"}},"actionMetric":null,"action":"connect","metric":null,"actionGroup":null},"promoteText":"Affiliate","hasAccount":true})"));
    EXPECT_EQ(read<VPNArgs>(text.toUtf8()), args);
    // Differs in the hint flag alone, which proves that this last field takes part in equality.
    EXPECT_NE(args, VPNArgs(common::vpn::VPNState::Connected, germany(), banner,
                            ui::vpn::VPNUIState::PromoteConfig::Affiliate, true, true));
    // A single missing element gives the singular wording "Field ... is required". `state` is
    // supplied here but could have been absent.
    EXPECT_EQ(failure<VPNArgs>(
                  R"({"state":{"type":"com.ondrava.common.multiplatform.features.vpn.domain.model.VPNState.Idle"}})"),
              "Field 'choice' is required for type 'com.tanvex.xpl.utils.navigation.screen.args.VPNArgs', but it was "
              "missing at path $");
    // Several missing elements are gathered in one plural message, in the order of the record. The
    // names may be null but not absent.
    EXPECT_EQ(
        failure<VPNArgs::BannerArgs>(
            R"({"info":{"type":"com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image","image":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.image.model.ImageData.ImageFromWeb","url":"u"}},"action":"a"})"),
        "Fields [actionMetric, metric, actionGroup] are required for type "
        "'com.tanvex.xpl.utils.navigation.screen.args.VPNArgs.BannerArgs', but they were missing at path $");
}

// --- server screens ---

TEST(ServerArgsSerial, MissingElementsAreNamedInOneError)
{
    // The list follows the order of declaration: tier, title, servers.
    EXPECT_EQ(failure<CountryServersArgs>(R"({"countryCode":"DE"})"),
              "Fields [tier, title, servers] are required for type "
              "'com.tanvex.xpl.utils.navigation.screen.args.CountryServersArgs', but they were missing at path $");
    // `selectedId` accepts null, yet leaving the key out is an error. The equally absent `vip` is
    // not reported, because it has a default.
    EXPECT_EQ(failure<ServerCountriesArgs>(R"({"personalServersAvailable":true,"general":[]})"),
              "Field 'selectedId' is required for type "
              "'com.tanvex.xpl.utils.navigation.screen.args.ServerCountriesArgs', but it was missing at path $");
}

TEST(ServerArgsSerial, SelectedIdIsWrittenAsNullAndAnEmptyVipIsLeftOut)
{
    // The fourth argument is left to its default, so `vip` is empty and missing from the text,
    // whereas the required `general` is written as [].
    const ServerCountriesArgs args(std::nullopt, true, {});
    EXPECT_EQ(written(args), R"({"selectedId":null,"personalServersAvailable":true,"general":[]})");
    const auto back = read<ServerCountriesArgs>(R"({"selectedId":null,"personalServersAvailable":true,"general":[]})");
    EXPECT_EQ(back, args);
    EXPECT_EQ(back.selectedId, std::nullopt);
    EXPECT_TRUE(back.vip.isEmpty());

    const CountryServersArgs vip("DE", AccessTier::Vip, TextString{"Germany"}, {germany()});
    const QString text = written(vip);
    // Looks for the tier alone; the round trip on the next line covers the other elements.
    EXPECT_TRUE(text.contains(R"("tier":"Vip")")) << text.toStdString();
    EXPECT_EQ(read<CountryServersArgs>(text.toUtf8()), vip);
    // `servers` is required, so even an empty list has to appear in the text.
    EXPECT_EQ(written(PersonalServersArgs(QList<ServerOptionItem>{})), R"({"servers":[]})");
}

// --- account and sign-in screens ---

TEST(AccountArgsSerial, DefaultsWriteNothingAndReadBack)
{
    // With Phone as the default method and the flags off, nothing differs from a default and an
    // empty object remains.
    EXPECT_EQ(written(SignInArgs()), "{}");
    EXPECT_EQ(written(SignUpArgs()), "{}");
    EXPECT_EQ(written(SignInArgs(AuthMethod::Email)), R"({"method":"Email"})");
    // Phone and false are the defaults of the first two arguments, so just the third one, true, is
    // written.
    EXPECT_EQ(written(SignUpArgs(AuthMethod::Phone, false, true)), R"({"hadAccount":true})");
    EXPECT_EQ(read<SignUpArgs>("{}"), SignUpArgs());
    EXPECT_EQ(read<SignInArgs>("{}").method, AuthMethod::Phone);
    // Unlike the sign-in screens, the restore screen has no default method, so an empty object is
    // refused.
    EXPECT_EQ(failure<RestoreArgs>("{}"), "Field 'method' is required for type "
                                          "'com.tanvex.xpl.utils.navigation.screen.args.RestoreArgs', but it was "
                                          "missing at path $");
    EXPECT_EQ(failure<AccountArgs>("{}"), "Field 'info' is required for type "
                                          "'com.tanvex.xpl.utils.navigation.screen.args.AccountArgs', but it was "
                                          "missing at path $");
}

// The login is the email unless that is blank, then the phone. It is derived on construction, but
// a login found in a text is kept.
TEST(AccountInfoTest, DerivesTheLoginAndKeepsOneThatWasRead)
{
    // A null QString passed as the email counts as blank, so the phone "86123" becomes the login.
    EXPECT_EQ(AccountInfo("d", true, QString(), "86123").login, "86123");
    // Blank covers more than ASCII spaces: the ideographic space U+3000 and a tab count too.
    EXPECT_EQ(AccountInfo("d", true, QStringLiteral(" \u3000\t"), "86123").login, "86123");
    EXPECT_EQ(AccountInfo("d", true, "a@b.c", "86123").login, "a@b.c");
    EXPECT_EQ(AccountInfo("d", true, QStringLiteral("\u200B"), "86123").login, QStringLiteral("\u200B")); // not blank
    // With neither email nor phone there is no login at all, as opposed to an empty one.
    EXPECT_EQ(AccountInfo("d", false).login, std::nullopt);

    const AccountInfo info("d", true, "a@b.c", std::nullopt, "pw", "en", 2);
    EXPECT_EQ(written(info),
              R"({"deviceId":"d","loggedIn":true,"email":"a@b.c","password":"pw","locale":"en","devicesCount":2})");
    const AccountInfo read1 = read<AccountInfo>(R"({"deviceId":"d","loggedIn":true,"email":"a@b.c","login":"x"})");
    EXPECT_EQ(read1.login, "x");
    EXPECT_EQ(written(read1), R"({"deviceId":"d","loggedIn":true,"email":"a@b.c","login":"x"})");
    const AccountInfo derived("d", true, "a@b.c");
    EXPECT_EQ(read1, derived);
    EXPECT_EQ(read1.hashCode(), derived.hashCode());
    EXPECT_EQ(written(AccountInfo("d", false)), R"({"deviceId":"d","loggedIn":false})");
    EXPECT_EQ(failure<AccountInfo>("{}"),
              "Fields [deviceId, loggedIn] are required for type "
              "'com.tanvex.xpl.utils.navigation.screen.args.AccountInfo', but they were missing at path $");
}

TEST(AccountInfoTest, ToAccountInfoCopiesTheUserAndCountsSignedInDevices)
{
    // No account gives a signed-out value that still carries the locale and device id. The device
    // count is absent, not 0.
    const AccountInfo none = toAccountInfo(nullptr, "en", "dev");
    EXPECT_EQ(none, AccountInfo("dev", false, std::nullopt, std::nullopt, std::nullopt, "en", std::nullopt));
    EXPECT_EQ(none.login, std::nullopt);

    // Makes an account with a fixed phone and password, so that the cases vary just the devices
    // and the email.
    const auto account = [](QList<common::account::AccountModel::DeviceModel> devices, QString email) {
        common::account::UserModel user;
        user.email = std::move(email);
        user.phone = "86555";
        user.password = "secret";
        return std::make_shared<const common::account::AccountModel>(
            user, std::nullopt, QList<common::account::AccountModel::ServerPurchaseModel>{}, std::nullopt, std::nullopt,
            devices, false, "t");
    };
    // One of the three devices has true as its last value, and the expected count is 2: that
    // device is not counted.
    const AccountInfo three =
        toAccountInfo(account({{"1", "Mac", "a", false}, {"2", "Mac", "b", true}, {"3", "PC", "c", false}}, ""), "zh",
                      "dev");
    // The empty email is copied as it is and not turned into an absent one; the login falls back
    // to the phone.
    EXPECT_EQ(three, AccountInfo("dev", true, "", "86555", "secret", "zh", 2));
    EXPECT_EQ(three.login, "86555");
    // An account without devices counts 0, which keeps it apart from the absent count of a
    // signed-out user.
    EXPECT_EQ(toAccountInfo(account({}, "a@b.c"), "en", "dev").devicesCount, 0);
    // The password never shows in the text form.
    EXPECT_EQ(three.toString(), "AccountInfo(deviceId=dev, loggedIn=true, email=, phone=86555, password=***, "
                                "locale=zh, devicesCount=2)");
}

// --- menu screens ---

TEST(MenuArgsTest, ShareFromAnAccountAndDevicesText)
{
    // No invite code is set on the user, so the configuration must hold an empty text, while the
    // affiliate offer is on.
    common::account::UserModel user;
    const common::account::AccountModel account(user, std::nullopt, {}, std::nullopt, std::nullopt, {}, false, "t");
    const ShareArgs share(account);
    EXPECT_EQ(share.inviteCode, "");
    EXPECT_EQ(share.toString(), "ShareArgs(inviteCode=, affiliateAvailable=true)");

    const DevicesState::Device device{"id1", "Mac", "MacBook", false};
    const DevicesArgs profile({device});
    // Profile mode and the absent token are defaults and are left out.
    EXPECT_EQ(written(profile), R"({"devices":[{"id":"id1","displayName":"Mac","model":"MacBook","current":false}]})");
    EXPECT_EQ(read<DevicesArgs>(R"({"devices":[]})"), DevicesArgs(QList<DevicesState::Device>{}));
    // Both optional arguments differ from their defaults here, so mode and token are written.
    const DevicesArgs limit({device}, DevicesState::Mode::SignInLimit, "tok");
    EXPECT_EQ(
        written(limit),
        R"({"devices":[{"id":"id1","displayName":"Mac","model":"MacBook","current":false}],"mode":"SignInLimit","token":"tok"})");
    // The serial form above carries the real token because the screen needs it after a read; the
    // text form replaces it with ***.
    EXPECT_EQ(limit.toString(), "DevicesArgs(devices=[Device(id=id1, displayName=Mac, model=MacBook, current=false)], "
                                "mode=SignInLimit, token=***)");
    // An absent token prints as null, so the text form still tells whether there was one.
    EXPECT_EQ(profile.toString(),
              "DevicesArgs(devices=[Device(id=id1, displayName=Mac, model=MacBook, current=false)], "
              "mode=Profile, token=null)");
    // The token is masked in the text form but still compared, so two configurations that print
    // alike can be unequal.
    EXPECT_NE(limit, DevicesArgs({device}, DevicesState::Mode::SignInLimit, "other"));
    // The path ends in devices[0], so the message points at the faulty row and names the row's
    // type, not that of the screen.
    EXPECT_EQ(failure<DevicesArgs>(R"({"devices":[{"id":"1","displayName":"a","model":"b"}]})"),
              "Field 'current' is required for type 'com.tanvex.xpl.ui.account.devices.model.DevicesState.Device', "
              "but it was missing at path $.devices[0]");
}

// --- settings, language and questionnaire ---

common::questionnaire::SupportQuestionRequest question()
{
    // Sets just the id and one text. The other fields stay at their defaults, which keeps the
    // expected JSON down to two keys.
    common::questionnaire::SupportQuestionRequest q;
    q.id = "root";
    q.text.insert("en", "Help?");
    return q;
}

TEST(SettingsArgsSerial, WritesBothSwitchesAndTheLanguageOnlyWhereItDiffers)
{
    // Both switches are required elements, so they are written even when they are false.
    EXPECT_EQ(written(SettingsArgs(false, false)),
              R"({"switchCountriesAllowed":false,"showWebsitesAfterSuccessfulConnection":false})");
    EXPECT_EQ(failure<SettingsArgs>(R"({"switchCountriesAllowed":true})"),
              "Field 'showWebsitesAfterSuccessfulConnection' is required for type "
              "'com.tanvex.xpl.utils.navigation.screen.args.SettingsArgs', but it was missing at path $");
    // `show` is true by default and is written just when it is false, as on the next line.
    EXPECT_EQ(written(ChangeLanguageArgs("en")), R"({"locale":"en"})");
    EXPECT_EQ(written(ChangeLanguageArgs("en", false)), R"({"locale":"en","show":false})");
    EXPECT_TRUE(read<ChangeLanguageArgs>(R"({"locale":"en"})").show);

    const QString q = R"({"id":"root","text":{"en":"Help?"}})";
    // `langArgs` equals the derived value ("en", true) here and is therefore not written.
    EXPECT_EQ(written(SupportQuestionnaireArgs("en", question())), R"({"locale":"en","request":)" + q + "}");
    // Turning the option off also changes the derived switcher to ("en", false). The two still
    // agree, so `langArgs` stays out of the text.
    EXPECT_EQ(written(SupportQuestionnaireArgs("en", question(), false)),
              R"({"locale":"en","request":)" + q + R"(,"showLanguageOption":false})");
    // The text has no "langArgs", so the reader has to derive it from the locale and option it has
    // just read.
    const auto derived = read<SupportQuestionnaireArgs>((R"({"locale":"en","request":)" + q + "}").toUtf8());
    EXPECT_EQ(derived.langArgs, ChangeLanguageArgs("en", true));
}

TEST(SettingsArgsSerial, AReadLanguageSwitcherIsKeptAndWrittenAgain)
{
    const QString q = R"({"id":"root","text":{"en":"Help?"}})";
    // The switcher's locale "zh" contradicts the questionnaire's "en", so the value read can be
    // told from a derived one.
    const QString text = R"({"locale":"en","request":)" + q + R"(,"langArgs":{"locale":"zh"}})";
    const auto args = read<SupportQuestionnaireArgs>(text.toUtf8());
    EXPECT_EQ(args.langArgs, ChangeLanguageArgs("zh"));
    // ("zh", true) differs from the derived ("en", true), so it is written again and the text
    // comes back unchanged.
    EXPECT_EQ(written(args), text);
    const SupportQuestionnaireArgs built("en", question());
    // The two differ in `langArgs` alone, which equality and hash leave out.
    EXPECT_EQ(args, built);
    EXPECT_EQ(args.hashCode(), built.hashCode());
    // The text form prints defaults and nulls too, unlike the serial form, but has no `langArgs`.
    EXPECT_EQ(args.toString(), "SupportQuestionnaireArgs(locale=en, request=SupportQuestionRequest(id=root, "
                               "text={en=Help?}, depth=1, description=null, instruction=null, tag=null, options=[]), "
                               "showLanguageOption=true)");
    // A langArgs that differs from the derived one only in its transition is not written.
    SupportQuestionnaireArgs faded("en", question());
    // The check for writing uses ChangeLanguageArgs equality, which ignores `transition`, so this
    // still counts as the derived value.
    faded.langArgs.transition = Transition::Fade;
    EXPECT_EQ(written(faded), R"({"locale":"en","request":)" + q + "}");
}

// --- splash, root and websites ---

TEST(SplashArgsSerial, ListsAreRequiredAndAlwaysWritten)
{
    // The list is a required element and is written even when it is empty.
    EXPECT_EQ(written(WebsitesArgs(QList<ui::websites::WebsitesItem>{})), R"({"sites":[]})");
    WebsitesArgs faded(QList<ui::websites::WebsitesItem>{});
    faded.transition = Transition::Fade;
    // Here too the transition comes first and appears because Fade is not the default.
    EXPECT_EQ(written(faded), R"({"transition":"Fade","sites":[]})");
    EXPECT_EQ(read<WebsitesArgs>(R"({"sites":[]})").transition, Transition::Slide);
    EXPECT_EQ(failure<WWRootArgs>("{}"), "Field 'initial' is required for type "
                                         "'com.tanvex.xpl.utils.navigation.screen.args.WWRootArgs', but it was "
                                         "missing at path $");
    const ui::websites::WebsitesItem site{"https://x",
                                          TextString{"X"},
                                          common::images::ImageFromWeb{"https://x/i"},
                                          std::nullopt,
                                          4.0f,
                                          "id1"};
    // One filled row shows that title, icon and the remaining values of a site survive a full
    // round trip.
    const WebsitesArgs one({site});
    EXPECT_EQ(read<WebsitesArgs>(written(one).toUtf8()), one);
    // Names title, icon and id; the elements not listed have defaults and may be absent.
    EXPECT_EQ(failure<ui::websites::WebsitesItem>(R"({"url":"u"})"),
              "Fields [title, icon, id] are required for type 'com.tanvex.xpl.ui.websites.model.WebsitesItem', but "
              "they were missing at path $");
}

// Covers both directions: the first two lines have nothing stored and follow the opposite of
// hasWhiteLogic, the last two show a stored answer overriding it. Comparing pointers also proves
// that the shared instances are returned.
TEST(SplashArgsTest, TheFirstScreenFollowsTheStoredCheck)
{
    // Nothing stored and no white logic: value_or(!false) yields true, hence the CN splash.
    EXPECT_EQ(initialSplash(std::nullopt, false), CNSplashArgs::instance());
    EXPECT_EQ(initialSplash(std::nullopt, true), WWSplashArgs::instance());
    // Without the stored false this input would give the CN splash, as the first line shows.
    EXPECT_EQ(initialSplash(false, false), WWSplashArgs::instance());
    EXPECT_EQ(initialSplash(true, true), CNSplashArgs::instance());
}

// --- the family ---

TEST(ScreenFamily, WritesTheSerialNameAndReadsObjectsAsTheirInstance)
{
    // An object has no elements, so "type" is the whole text.
    EXPECT_EQ(family(CNSplashArgs::instance()),
              R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.CNSplashArgs"})");
    // The vector's element type converts each instance to the common pointer type, so one loop can
    // cover several classes.
    for (const Config& object :
         std::vector<Config>{CNSplashArgs::instance(), WWSplashArgs::instance(), ChangePhoneArgs::instance(),
                             OtherPlatformsArgs::instance(), RestoreCodeArgs::instance()}) {
        const auto back = fromJson<Config>(family(object).toUtf8());
        // Stops the test on an error, since the next line reads through the result.
        ASSERT_TRUE(back) << object->toString().toStdString();
        // Compares addresses: reading an object must give the shared instance, not a new copy.
        EXPECT_EQ(back->get(), object.get());
    }
    const Config faq = std::make_shared<const FaqArgs>("help@x");
    EXPECT_EQ(family(faq), R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.FaqArgs","email":"help@x"})");
    // The first star opens the result and the second the pointer, so this compares values. A
    // record is rebuilt and has an address of its own.
    EXPECT_EQ(**fromJson<Config>(family(faq).toUtf8()), *faq);
    // The group lists its own members only.
    using MenuConfig = std::shared_ptr<const RootMenuArgs>;
    EXPECT_TRUE(fromJson<MenuConfig>(family(faq).toUtf8()));
    // CNSplashArgs belongs to the ScreenVMArgs family but not to the root menu, so the narrower
    // type refuses it.
    EXPECT_FALSE(fromJson<MenuConfig>(family(CNSplashArgs::instance()).toUtf8()));
    // RootScreenArgs is a family without members, so even a root menu screen cannot be read as
    // one.
    EXPECT_FALSE(fromJson<std::shared_ptr<const RootScreenArgs>>(family(faq).toUtf8()));
}

// Reading is strict: an unknown type, key or enum value is an error that gives the offending name
// and its path, and nothing is skipped silently.
TEST(ScreenFamily, UnknownNamesAndKeysFailClearly)
{
    EXPECT_EQ(failure<Config>(R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.MenuArgs"})"),
              "'com.tanvex.xpl.utils.navigation.screen.args.MenuArgs' is not a type of family "
              "'com.tanvex.xpl.utils.navigation.screen.args.ScreenVMArgs' at path $");
    // The required email is present, so the extra key alone causes the failure.
    EXPECT_EQ(failure<Config>(R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.FaqArgs","email":"e","x":1})"),
              "Key 'x' is not an element of type 'com.tanvex.xpl.utils.navigation.screen.args.FaqArgs' at path $.x");
    // Objects accept no element besides their type, not even `transition`, although they inherit
    // that field.
    EXPECT_EQ(failure<Config>(
                  R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.CNSplashArgs","transition":"Fade"})"),
              "Key 'transition' is not an element of type 'com.tanvex.xpl.utils.navigation.screen.args.CNSplashArgs' "
              "at path $.transition");
    // The method may be absent, so the error comes from "Up", which is neither Fade nor Slide.
    EXPECT_EQ(
        failure<Config>(R"({"type":"com.tanvex.xpl.utils.navigation.screen.args.SignInArgs","transition":"Up"})"),
        "'Up' is not an id of enum 'com.tanvex.xpl.utils.navigation.screen.args.Transition' at path $.transition");
}

// --- equality, hash and text forms ---

TEST(ScreenArgsForms, HashesFollowTheFieldRules)
{
    // A record with one field has the hash of that field, without any share from the class name.
    EXPECT_EQ(FaqArgs("help@x").hashCode(), textHash(u"help@x"));
    // Fields combine as 31 times the first hash plus the second. True hashes to 1231 and false to
    // 1237, so the result is 39398.
    EXPECT_EQ(SettingsArgs(true, false).hashCode(), 31 * 1231 + 1237);
    // A list starts at 1, so an empty one does not hash to 0.
    EXPECT_EQ(WWRootArgs(QStringList{}).hashCode(), 1);
    // Each entry multiplies the running value by 31 and adds its own hash: 31 * 1 + hash("a").
    EXPECT_EQ(WWRootArgs(QStringList{"a"}).hashCode(), 31 + textHash(u"a"));
    // An object has no fields to hash, so its serial name stands in; renaming the class changes
    // the hash.
    EXPECT_EQ(ChangePhoneArgs::instance()->hashCode(),
              textHash(u"com.tanvex.xpl.utils.navigation.screen.args.ChangePhoneArgs"));
    EXPECT_EQ(RemoteArgs{"web(x)"}.hashCode(), textHash(u"web(x)"));
    EXPECT_EQ(RemoteArgs{"a"}, RemoteArgs{"a"});
    EXPECT_EQ(RemoteArgs{"a"}.toString(), "RemoteArgs(args=a)");
}

// One row of the text-form table: a configuration and the exact text it must print.
struct TextCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    Config config;
    const char* text;
};

// Declared in the namespace of TextCase so that GoogleTest finds it, and shows the expected text
// as the parameter of a failed case.
void PrintTo(const TextCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.text, os);
}

class ScreenArgsText : public ::testing::TestWithParam<TextCase> {};

// Calls toString() through the base pointer, so the override of each class is what gets checked.
TEST_P(ScreenArgsText, PrintsTheClassAndItsFields)
{
    EXPECT_EQ(GetParam().config->toString(), QString::fromUtf8(GetParam().text));
}

// Covers objects, which print just their class name, and records, which print each listed field
// even at its default. Absent values print as null and empty lists as [].
INSTANTIATE_TEST_SUITE_P(
    Navigation, ScreenArgsText,
    ::testing::Values(
        TextCase{"Object", ChangeEmailArgs::instance(), "ChangeEmailArgs"},
        TextCase{"Splash", WWSplashArgs::instance(), "WWSplashArgs"},
        TextCase{"SignIn", std::make_shared<SignInArgs>(), "SignInArgs(method=Phone)"},
        TextCase{"SignUp", std::make_shared<SignUpArgs>(AuthMethod::Email, true),
                 "SignUpArgs(method=Email, hasAccount=true, hadAccount=false, promoEnabled=false)"},
        TextCase{"Settings", std::make_shared<SettingsArgs>(true, false),
                 "SettingsArgs(switchCountriesAllowed=true, showWebsitesAfterSuccessfulConnection=false)"},
        TextCase{"Language", std::make_shared<ChangeLanguageArgs>("zh", false),
                 "ChangeLanguageArgs(locale=zh, show=false)"},
        TextCase{"Root", std::make_shared<WWRootArgs>(QStringList{}), "WWRootArgs(initial=[])"},
        TextCase{"Share", std::make_shared<ShareArgs>("c", false), "ShareArgs(inviteCode=c, affiliateAvailable=false)"},
        TextCase{"Countries", std::make_shared<ServerCountriesArgs>(std::nullopt, true, QList<ServerOptionItem>{}),
                 "ServerCountriesArgs(selectedId=null, personalServersAvailable=true, general=[], vip=[])"},
        TextCase{"Main", std::make_shared<VPNArgs>(ServerOptionItem::optimal(false)),
                 "VPNArgs(state=Idle, choice=ServerOptionItem(id=optimal, title=optimal_server_title, "
                 "description=null, countryCode=optimal, selected=false, trailingIcon=null), banner=null, "
                 "promoteText=null, hasAccount=false, showPersonalServersHint=false)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenArgsForms, RecordsOfOneClassCompareByFieldsOnly)
{
    const Config a = std::make_shared<ShareArgs>("c", true);
    // Kept as a pointer to a non-const ShareArgs so that `transition` can still be set; Config
    // points to a const value.
    auto faded = std::make_shared<ShareArgs>("c", true);
    faded->transition = Transition::Fade;
    EXPECT_EQ(*a, *faded);
    // One differing field is enough to make two records of the same class unequal.
    EXPECT_NE(*a, ShareArgs("c", false));
    // Both hold the text "c", but the classes differ, and equality requires the same class.
    EXPECT_NE(*a, FaqArgs("c"));
    const Config email = ChangeEmailArgs::instance();
    EXPECT_EQ(*email, *ChangeEmailArgs::instance());
    // Neither object has fields, so the class alone has to tell them apart.
    EXPECT_NE(*email, *ChangePhoneArgs::instance());
}

} // namespace
} // namespace tanvex::app::navigation
