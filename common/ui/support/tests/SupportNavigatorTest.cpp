/*
 * Runs the support navigator against fakes, a temporary settings file and a virtual clock, and
 * checks what it hands to its collaborators. One fixture owns these collaborators; a test changes
 * them through shared pointers, calls the navigator and then reads what the fakes recorded. The
 * table-driven parts cover the pure results: tags, error markers, custom fields. The later tests
 * follow whole requests through the readiness wait, the platform choice, the list of open
 * requests, and the questionnaire or ticket at the end. Launched work moves on only when a test
 * settles or advances the clock, so that step has to precede the checks on it.
 */
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/features/account/AccountKeys.h"
#include "common/features/vpn/testing/VpnFakes.h"
#include "common/ui/support/SupportNavigatorImpl.h"
#include "common/ui/support/testing/SupportFakes.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tanvex::common::support {
namespace {

using coroutines::Task;
using questionnaire::SupportQuestionModel;
using questionnaire::SupportQuestionRequest;
using Subscription = account::AccountModel::SubscriptionModel;
namespace fakes = support::testing;

// Being 64-bit keeps the products built on it from overflowing: 30 * 24 * kHourMs is 2,592,000,000
// ms, which no longer fits a 32-bit int.
constexpr qint64 kHourMs = 60LL * 60 * 1000;
constexpr qint64 kSecondMs = 1000;
// The wall time of every test.
constexpr qint64 kNow = 1'750'000'000'000;

// The English text is put in unconditionally, the Chinese one only when given. A question built
// without Chinese therefore has no "zh" entry, and the ticket test relies on this to see the
// English text used while the language is Chinese.
utils::TextVariantContainer texts(const char* en, const char* zh = nullptr)
{
    utils::TextVariantContainer c;
    c.insert(QStringLiteral("en"), QString::fromUtf8(en));
    if (zh) {
        c.insert(QStringLiteral("zh"), QString::fromUtf8(zh));
    }
    return c;
}

// The id doubles as the English text, so a test can compare a ticket's message with the id. The
// empty option list at the end is what makes this a leaf: choosing it files a ticket instead of
// leading to more questions.
SupportQuestionModel leaf(const char* id, std::optional<QString> tag, const char* zh = nullptr)
{
    return {QString::fromLatin1(id), texts(id, zh), std::nullopt, std::nullopt, std::move(tag), {}};
}

// The counterpart of a leaf: it has options but no tag, so only the leaf at the end of a path
// contributes a tag.
SupportQuestionModel question(const char* id, std::vector<SupportQuestionModel> options)
{
    return {QString::fromLatin1(id), texts(id), std::nullopt, std::nullopt, std::nullopt, std::move(options)};
}

// A questionnaire with the affiliate path 5, 2, 0.
SupportQuestionModel questionnaireTree()
{
    std::vector<SupportQuestionModel> top;
    // Five filler leaves take the indexes 0 to 4, which puts "affiliate" at 5. Inside it a0 and a1
    // push "join" to 2, and "partner" is its option 0. Adding or removing a filler moves the path
    // and breaks the affiliate tests.
    for (int i = 0; i < 5; ++i) {
        top.push_back(leaf(qPrintable(QStringLiteral("q%1").arg(i)), QStringLiteral("t%1").arg(i)));
    }
    top.push_back(question("affiliate",
                           {leaf("a0", QStringLiteral("ta0")), leaf("a1", QStringLiteral("ta1")),
                            question("join", {leaf("partner", QStringLiteral("affiliate_interested"), "成为伙伴")})}));
    return question("root", std::move(top));
}

class SupportNavigatorTest : public ::testing::Test {
protected:
    // This body runs after all member initialisers, so the navigator already exists when the tree
    // and the time are set. That works because it shares the repository by pointer and looks at
    // both only during a call.
    SupportNavigatorTest()
    {
        questionnaireRepository->root = questionnaireTree();
        clock->setWallMs(kNow);
    }
    // The order matters, and the members are still alive here. Cancelling stops the coroutines
    // first, the wait lets jobs already on the global pool finish, and the last settle runs what
    // those jobs left to resume. Otherwise leftover work could reach members that are being
    // destroyed.
    ~SupportNavigatorTest() override
    {
        scope->cancel();
        QThreadPool::globalInstance()->waitForDone();
        coroutines::settle(*clock);
    }

    // Drives one task to its end on the virtual clock and returns its result. A test that needs to
    // look at a request halfway launches it on the scope and steps the clock itself instead.
    template <class T>
    T await(Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }
    void settle() { coroutines::settle(*clock); }
    // A navigator over the fixture's collaborators (one per consumer in the program).
    std::shared_ptr<SupportNavigatorImpl> makeNavigator()
    {
        return std::make_shared<SupportNavigatorImpl>(navigatorCore, questionnaireRepository, locale, core, account,
                                                      appInfo, browser, configs, loading, store, identity, snackBar,
                                                      tracker, readiness);
    }
    // V is deduced from the key and from the value, so both must agree exactly. An int passed for
    // a qint64 key doesn't compile, which is why the callers below build their values as qint64.
    template <class V, class S>
    void put(const settings::SettingsKey<V, S>& key, V value)
    {
        await(store->set(key, std::move(value)));
    }
    template <class V, class S>
    V stored(const settings::SettingsKey<V, S>& key)
    {
        return await(store->get(key));
    }
    // The wall time is set before the state changes because the tracker notes when the connection
    // came up; settling then lets it see the change. The clock stays at wallMs afterwards, so a
    // caller that wants kNow has to set it again.
    void connectVpnAt(qint64 wallMs)
    {
        clock->setWallMs(wallMs);
        vpn->vpnState.setValue(vpn::VPNState::Connected);
        settle();
    }
    // Settles first, since the message may come from work that is still queued. The result is
    // empty when no message is shown.
    std::optional<presentation::SnackBarInfo> shownSnackBar()
    {
        settle();
        return snackBar->message().value();
    }

    // Members are initialised in the order written and destroyed in reverse, and several
    // initialisers use earlier members: the store needs the directory, the snack bar and the
    // tracker need the scope, and the navigator needs nearly all of them. Keep a new collaborator
    // above its first user.
    vpn::testing::IdentityInstalled installed;
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    // gtest builds a new fixture for each test, so each one gets its own directory and settings
    // file, and markers stored by one test can't show up in another.
    QTemporaryDir dir;
    std::shared_ptr<settings::SettingsStore> store = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<fakes::FakeSupportNavigatorCore> navigatorCore =
        std::make_shared<fakes::FakeSupportNavigatorCore>();
    std::shared_ptr<fakes::FakeQuestionnaireRepository> questionnaireRepository =
        std::make_shared<fakes::FakeQuestionnaireRepository>();
    std::shared_ptr<fakes::FakeLocaleManager> locale = std::make_shared<fakes::FakeLocaleManager>();
    std::shared_ptr<fakes::FakeSupportCore> core = std::make_shared<fakes::FakeSupportCore>();
    std::shared_ptr<fakes::FakeAccountRepository> account = std::make_shared<fakes::FakeAccountRepository>();
    std::shared_ptr<fakes::FakeAppInfoProvider> appInfo = std::make_shared<fakes::FakeAppInfoProvider>();
    std::shared_ptr<fakes::FakeExternalBrowser> browser = std::make_shared<fakes::FakeExternalBrowser>();
    std::shared_ptr<fakes::FakeConfigStore> configs = std::make_shared<fakes::FakeConfigStore>();
    std::shared_ptr<utils::LoadingIndicationManager> loading = std::make_shared<utils::LoadingIndicationManager>();
    std::shared_ptr<fakes::TestIdentity> identity = std::make_shared<fakes::TestIdentity>();
    std::shared_ptr<presentation::SnackBarManager> snackBar =
        std::make_shared<presentation::SnackBarManager>(locale, std::make_shared<fakes::FakeTextReader>(), *scope);
    std::shared_ptr<vpn::testing::FakeVPNManager> vpn = std::make_shared<vpn::testing::FakeVPNManager>();
    // Shares the store with the navigator and watches the fake VPN. Setting the VPN state is
    // therefore enough to give the navigator a connection time; no test writes that time itself.
    std::shared_ptr<vpn::VPNConnectionTracker> tracker =
        std::make_shared<vpn::VPNConnectionTracker>(store, *vpn,
                                                    std::make_shared<tracking::testing::FakeAnalyticsManager>(),
                                                    std::make_shared<vpn::testing::FakeServersRepository>(), *scope);
    std::shared_ptr<SupportReadiness> readiness = std::make_shared<SupportReadiness>();
    // Declared last because makeNavigator() copies the pointers above. Moved higher up, it would
    // read members that aren't initialised yet.
    std::shared_ptr<SupportNavigatorImpl> navigator = makeNavigator();
};

// --- the tags ---

enum class Who { None, Person, SampleWithGeneral };

struct TagsCase {
    // Also becomes part of the test's name through the lambda at the end of the suite, so it has
    // to be unique within the suite and use only characters gtest allows there, such as letters
    // and digits.
    const char* name;
    utils::Platform platform;
    // Joined to the version text with a dot: "beta" gives "2.4.0.beta". A suffix of blanks counts
    // as none, and the closing tag with the platform letter never shows it.
    const char* suffix;
    const char* language;
    Who who;
    // Whether the tags are for the form. When true, the language, sign-in and account tags follow
    // "sdkform"; when false, the single tag "no_sdkform" takes the place of them all.
    bool form;
    // Placed right after "Support", ahead of the platform, whereas the extra tags go to the very
    // end.
    QStringList identityTags;
    QStringList extra;
    QStringList expected;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct. It has to stay in the namespace of the struct for that.
void PrintTo(const TagsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SupportTagsTest : public SupportNavigatorTest, public ::testing::WithParamInterface<TagsCase> {};

// The whole list is compared, so order and repeats count. With "tv" from the identity and
// "Support", "x" as extras, the result is Support, tv, MacOS, 2.4.0, no_sdkform, 2.4.0M, Support,
// x: the second "Support" isn't dropped.
TEST_P(SupportTagsTest, AreTheDeskTagsInTheirOrder)
{
    const TagsCase& c = GetParam();
    // Changed after the navigator was built, and still effective, because the navigator asks the
    // identity and the locale anew at each call. Caching either one at construction would break
    // most cases here.
    identity->platformValue = c.platform;
    identity->suffix = QString::fromLatin1(c.suffix);
    identity->extraTags = c.identityTags;
    locale->language.setValue(QString::fromLatin1(c.language));
    account::AccountModelPtr who;
    if (c.who == Who::Person) {
        who = fakes::makeAccount(QStringLiteral("me@mail.cn"));
    } else if (c.who == Who::SampleWithGeneral) {
        // This subscription runs for one more hour but was created 30 hours ago. It still gives
        // "sdkform_subactive_overall", so the tag depends on the subscription running, not on its
        // age. The custom field further down is stricter and wants one less than a day old.
        who = fakes::makeAccount(QStringLiteral("x1@sample.tanvex.test"), {}, QStringLiteral("t"),
                                 Subscription{true, kNow + kHourMs, kNow - 30 * kHourMs});
    }
    EXPECT_EQ(await(navigator->supportTags(who, c.form, c.extra)), c.expected);
}

const QString V = QStringLiteral("2.4.0");
// The bare version plus a letter for the platform, M here and A in the Android case. It stays
// "2.4.0M" even when a suffix is set.
const QString VM = QStringLiteral("2.4.0M");

INSTANTIATE_TEST_SUITE_P(
    Cases, SupportTagsTest,
    ::testing::Values(TagsCase{"NoAccountFormOn",
                               utils::Platform::MacOS,
                               "",
                               "en",
                               Who::None,
                               true,
                               {},
                               {},
                               {"Support", "MacOS", V, "sdkform", "sdkform_english", "sdkform_signinfalse", VM}},
                      TagsCase{"FormOff",
                               utils::Platform::MacOS,
                               "",
                               "en",
                               Who::None,
                               false,
                               {},
                               {},
                               {"Support", "MacOS", V, "no_sdkform", VM}},
                      TagsCase{"SuffixOnlyInTheVersionText",
                               utils::Platform::MacOS,
                               "beta",
                               "en",
                               Who::None,
                               false,
                               {},
                               {},
                               {"Support", "MacOS", "2.4.0.beta", "no_sdkform", VM}},
                      TagsCase{"BlankSuffixIsNone",
                               utils::Platform::MacOS,
                               "  ",
                               "en",
                               Who::None,
                               false,
                               {},
                               {},
                               {"Support", "MacOS", V, "no_sdkform", VM}},
                      TagsCase{"SampleAccountWithActiveSubscriptionInChinese",
                               utils::Platform::MacOS,
                               "",
                               "zh",
                               Who::SampleWithGeneral,
                               true,
                               {},
                               {},
                               {"Support", "MacOS", V, "sdkform", "sdkform_chinese", "sdkform_signintrue",
                                "sdkform_sampleacc", "sdkform_subactive_overall", VM}},
                      TagsCase{"PersonalAccountWithoutSubscription",
                               utils::Platform::MacOS,
                               "",
                               "en",
                               Who::Person,
                               true,
                               {},
                               {},
                               {"Support", "MacOS", V, "sdkform", "sdkform_english", "sdkform_signintrue",
                                "sdkform_personacc", "sdkform_subinactive_overall", VM}},
                      TagsCase{"IdentityAndExtraTagsRepeatsKept",
                               utils::Platform::MacOS,
                               "",
                               "en",
                               Who::None,
                               false,
                               {"tv"},
                               {"Support", "x"},
                               {"Support", "tv", "MacOS", V, "no_sdkform", VM, "Support", "x"}},
                      TagsCase{"Android",
                               utils::Platform::Android,
                               "",
                               "en",
                               Who::None,
                               false,
                               {},
                               {},
                               {"Support", "Android", V, "no_sdkform", "2.4.0A"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the RADIUS markers ---

struct WindowCase {
    const char* name;
    qint64 agoMs; // how long before now the time lies (negative: in the future)
    // Passes the time 0, which stands for "never happened". It needs its own flag because agoMs 0
    // would mean right now.
    bool zeroTime;
    qint32 windowSeconds;
    bool inside;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class RadiusWindowTest : public SupportNavigatorTest, public ::testing::WithParamInterface<WindowCase> {};

// The function takes no current time; it reads the clock that the fixture replaces, so these cases
// need the fixture although they never touch the navigator.
TEST_P(RadiusWindowTest, IncludesItsEnd)
{
    const WindowCase& c = GetParam();
    // For "NegativeTime" this is kNow - (kNow + 1) = -1, which counts as no time, like 0. For the
    // 86400 s window the limit is 86,400,000 ms: exactly that age is inside, one more millisecond
    // is outside. A time an hour in the future has a negative age and so lies inside even a 60 s
    // window.
    EXPECT_EQ(isInsideRadiusWindow(c.zeroTime ? 0 : kNow - c.agoMs, c.windowSeconds), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadiusWindowTest,
                         ::testing::Values(WindowCase{"NoTime", 0, true, 86400, false},
                                           WindowCase{"NegativeTime", kNow + 1, false, 86400, false},
                                           WindowCase{"TenMinutesAgoInADay", 600 * kSecondMs, false, 86400, true},
                                           WindowCase{"TenMinutesAgoInAMinute", 600 * kSecondMs, false, 60, false},
                                           WindowCase{"ExactlyTheWindowAgo", 86400 * kSecondMs, false, 86400, true},
                                           WindowCase{"JustOutside", 86400 * kSecondMs + 1, false, 86400, false},
                                           WindowCase{"InTheFuture", -kHourMs, false, 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadiusCase {
    const char* name;
    // A negative value is turned into a stored time of 0, so the time marker is absent; emptyAgoMs
    // works the same way.
    qint64 errorAgoMs; // -1: no time
    bool hadError;
    qint64 emptyAgoMs;
    bool emptyEver;
    // In seconds, while the ages are in milliseconds. An error 600,000 ms old is inside 86400 but
    // outside 60, which is the difference between the "RecentErrorAndFlag" and
    // "ErrorOutsideAShortWindow" cases.
    qint32 window;
    QStringList expected;
};

void PrintTo(const RadiusCase& c, std::ostream* os)
{
    *os << c.name;
}

class RadiusTagsTest : public SupportNavigatorTest, public ::testing::WithParamInterface<RadiusCase> {};

// The time and the flag of each marker pair are judged separately: a time inside the window gives
// the plain tag, the flag gives the "_unknowntime" one, and both together give both. In
// "FlagWithoutTime" only the second appears, because the stored time is 0.
TEST_P(RadiusTagsTest, FollowTheMarkersUntilTheyAreConsumed)
{
    const RadiusCase& c = GetParam();
    put(vpn::VPNTrackerKeys::RadiusErrorTime(), c.errorAgoMs < 0 ? qint64(0) : kNow - c.errorAgoMs);
    put(vpn::VPNTrackerKeys::HadRadiusError(), c.hadError);
    put(account::AccountKeys::EmptyRadiusTime(), c.emptyAgoMs < 0 ? qint64(0) : kNow - c.emptyAgoMs);
    put(account::AccountKeys::EmptyRadiusEver(), c.emptyEver);
    put(settings::CNKeys::RadiusErrorWindowSeconds(), c.window);
    EXPECT_EQ(await(navigator->radiusTags()), c.expected);
    // Asking for tags twice gives the same markers, so building a tag list must not consume them.
    // The marker tags sit between the version and the form tag, which any change to the order in
    // supportTags has to respect.
    EXPECT_EQ(await(navigator->supportTags(nullptr, false, {})),
              QStringList({"Support", "MacOS", V}) + c.expected + QStringList({"no_sdkform", VM}));

    await(navigator->consumeRadiusFlags());
    // An empty list here also proves that the two flags were reset, since a flag gives its tag
    // whatever the time is. The two times are checked directly because an old time could hide
    // behind the window.
    EXPECT_EQ(await(navigator->radiusTags()), QStringList{});
    EXPECT_EQ(stored(vpn::VPNTrackerKeys::RadiusErrorTime()), 0);
    EXPECT_EQ(stored(account::AccountKeys::EmptyRadiusTime()), 0);
    // The window is a setting, not a marker, so consuming must leave it alone.
    EXPECT_EQ(stored(settings::CNKeys::RadiusErrorWindowSeconds()), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadiusTagsTest,
    ::testing::Values(RadiusCase{"None", -1, false, -1, false, 86400, {}},
                      RadiusCase{"FlagWithoutTime", -1, true, -1, false, 86400, {"sdkform_radiuserror_unknowntime"}},
                      RadiusCase{"RecentErrorAndFlag",
                                 600 * kSecondMs,
                                 true,
                                 -1,
                                 false,
                                 86400,
                                 {"sdkform_radiuserror", "sdkform_radiuserror_unknowntime"}},
                      RadiusCase{"ErrorOutsideAShortWindow", 600 * kSecondMs, false, -1, false, 60, {}},
                      RadiusCase{"AllFour",
                                 1000,
                                 true,
                                 2000,
                                 true,
                                 86400,
                                 {"sdkform_radiuserror", "sdkform_radiuserror_unknowntime", "sdkform_emptyradius",
                                  "sdkform_emptyradius_unknowntime"}},
                      RadiusCase{"EmptyCredentialsOnly", -1, false, 5000, false, 86400, {"sdkform_emptyradius"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the custom fields ---

struct FieldsCase {
    const char* name;
    // When false, no account is passed at all and the remaining inputs are ignored. The result
    // then holds an empty login and no subscription field, not an inactive one.
    bool signedIn;
    const char* email;
    // A phone wins over the email whenever it isn't blank, and a single leading "86" is cut off:
    // "8613800000000" becomes "13800000000", "868612345" becomes "8612345". The one-digit "8" is
    // shorter than the prefix and must come through unchanged.
    const char* phone;
    std::optional<Subscription> general;
    // Looked at before the general subscription, but only while it runs. In
    // "EndedVipFallsBackToGeneral" it ended 1 ms before now, so the general one, an hour old,
    // decides the field.
    std::optional<Subscription> vip;
    SupportFields expected;
};

void PrintTo(const FieldsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SupportFieldsTest : public SupportNavigatorTest, public ::testing::WithParamInterface<FieldsCase> {};

TEST_P(SupportFieldsTest, HoldTheLoginAndWhetherTheSubscriptionIsNew)
{
    const FieldsCase& c = GetParam();
    const account::AccountModelPtr who =
        c.signedIn ? fakes::makeAccount(QString::fromLatin1(c.email), QString::fromLatin1(c.phone), QStringLiteral("t"),
                                        c.general, c.vip)
                   : nullptr;
    EXPECT_EQ(navigator->supportFields(who), c.expected);
}

// In the custom field this means a running subscription created less than 24 hours ago: 23 hours
// gives it, while exactly 24 and 25 hours give the inactive value. A long-standing subscriber
// therefore gets the inactive value as well.
const QString kSubActive = QStringLiteral("sdkform_subactive");
const QString kSubInactive = QStringLiteral("sdkform_subinactive");
// The end lies 30 days ahead of kNow, so such a subscription is running in every case and only its
// age decides the outcome.
Subscription activeCreated(qint64 agoMs)
{
    return Subscription{true, kNow + 30 * 24 * kHourMs, kNow - agoMs};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupportFieldsTest,
    ::testing::Values(FieldsCase{"NoAccount", false, "", "", {}, {}, {{kLoginFieldId, ""}}},
                      FieldsCase{"ChinesePhoneLosesOne86",
                                 true,
                                 "",
                                 "8613800000000",
                                 {},
                                 {},
                                 {{kLoginFieldId, "13800000000"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"OnlyOneLeading86",
                                 true,
                                 "",
                                 "868612345",
                                 {},
                                 {},
                                 {{kLoginFieldId, "8612345"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"SingleDigitPhone",
                                 true,
                                 "me@mail.cn",
                                 "8",
                                 {},
                                 {},
                                 {{kLoginFieldId, "8"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"NoPhoneGivesTheEmail",
                                 true,
                                 "me@mail.cn",
                                 "",
                                 {},
                                 {},
                                 {{kLoginFieldId, "me@mail.cn"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"VipCreated23HoursAgo",
                                 true,
                                 "a@b.c",
                                 "",
                                 {},
                                 activeCreated(23 * kHourMs),
                                 {{kLoginFieldId, "a@b.c"}, {kSubscriptionFieldId, kSubActive}}},
                      FieldsCase{"VipCreated25HoursAgo",
                                 true,
                                 "a@b.c",
                                 "",
                                 {},
                                 activeCreated(25 * kHourMs),
                                 {{kLoginFieldId, "a@b.c"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"ExactlyADayOld",
                                 true,
                                 "a@b.c",
                                 "",
                                 activeCreated(24 * kHourMs),
                                 {},
                                 {{kLoginFieldId, "a@b.c"}, {kSubscriptionFieldId, kSubInactive}}},
                      FieldsCase{"EndedVipFallsBackToGeneral",
                                 true,
                                 "a@b.c",
                                 "",
                                 activeCreated(kHourMs),
                                 Subscription{true, kNow - 1, kNow - kHourMs / 2},
                                 {{kLoginFieldId, "a@b.c"}, {kSubscriptionFieldId, kSubActive}}},
                      FieldsCase{"InactiveRecordsCountAsNone",
                                 true,
                                 "a@b.c",
                                 "",
                                 Subscription{false, std::nullopt, kNow},
                                 Subscription{false, std::nullopt, kNow},
                                 {{kLoginFieldId, "a@b.c"}, {kSubscriptionFieldId, kSubInactive}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the subjects ---

TEST_F(SupportNavigatorTest, SubjectsCarryTheLowerCasedDeviceIdAndTheLoginOrAnonymus)
{
    identity->suffix = QStringLiteral("zem");
    // The part shared by both subjects. The plain one continues with the device model; the email
    // one puts the login, or "anonymus", in between.
    const QString head = QStringLiteral("Support MacOS: Tanvex 14.2, 2.4.0.zem, device-abc, ");
    EXPECT_EQ(await(navigator->supportSubject()), head + QStringLiteral("MacBook Pro "));
    EXPECT_EQ(await(navigator->supportEmailSubject()), head + QStringLiteral("anonymus, MacBook Pro "));

    // A phone made of spaces and no email count as no login, although an account is signed in.
    account->current.setValue(fakes::makeAccount({}, QStringLiteral("   ")));
    EXPECT_EQ(await(navigator->supportEmailSubject()), head + QStringLiteral("anonymus, MacBook Pro "));
    // Unlike the device id, the login keeps its capitals.
    account->current.setValue(fakes::makeAccount(QStringLiteral("Me@Mail.cn")));
    EXPECT_EQ(await(navigator->supportEmailSubject()), head + QStringLiteral("Me@Mail.cn, MacBook Pro "));

    identity->platformValue = utils::Platform::Android;
    appInfo->model = QStringLiteral("Pixel");
    EXPECT_TRUE(await(navigator->supportSubject()).endsWith(QStringLiteral(", device-abc, Apple")));
}

// Readiness is never marked here, yet both calls end: writing an email must not wait for the desk.
// The first call finds no "email_support" link and falls back to the built-in address; the second
// picks up the link added in between, so the address is looked up per call.
TEST_F(SupportNavigatorTest, EmailSupportNeedsNoReadinessAndUsesTheConfiguredAddress)
{
    await(navigator->openEmailSupport());
    configs->links.insert(QStringLiteral("email_support"), QStringLiteral("help@tanvex.test"));
    await(navigator->openEmailSupport());
    ASSERT_EQ(browser->mails.size(), 2);
    EXPECT_EQ(browser->mails[0].address, QStringLiteral("support@tanvex.example"));
    EXPECT_EQ(browser->mails[1].address, QStringLiteral("help@tanvex.test"));
    EXPECT_TRUE(browser->mails[1].subject.contains(QStringLiteral(", anonymus, ")));
    EXPECT_EQ(loading->loadingInfo().value(), std::nullopt);
}

// The two app languages map to help centre locales, "en" to "en-us" and "zh" to "zh-cn". The
// language is read at each call, and the article has reached the core by the time the call
// returns.
TEST_F(SupportNavigatorTest, ArticlesOpenInTheLanguageOfTheApp)
{
    navigator->openArticle(QStringLiteral("12439350312210"));
    locale->language.setValue(QStringLiteral("zh"));
    navigator->openArticle(QStringLiteral("12439350312210"));
    EXPECT_EQ(core->articles,
              (QList<std::pair<QString, QString>>{{"12439350312210", "en-us"}, {"12439350312210", "zh-cn"}}));
}

// openArticle returns nothing a caller could check, so the snack bar is the only sign of a
// failure.
TEST_F(SupportNavigatorTest, AnArticleThatOpensNowhereSaysSo)
{
    core->articleFailure = true;
    navigator->openArticle(QStringLiteral("12439350312210"));
    const std::optional<presentation::SnackBarInfo> message = shownSnackBar();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->type, presentation::SnackBarInfo::Error);
    EXPECT_EQ(text::toString(message->text), QStringLiteral("error_cant_fetch_support_chats"));
}

// --- requests ---

TEST_F(SupportNavigatorTest, OnTheDesktopARequestOpensTheWebFormAndKeepsTheMarkers)
{
    readiness->markReady();
    put(vpn::VPNTrackerKeys::HadRadiusError(), true);
    await(navigator->navigateToSupport(SupportQuestionRequest{QStringLiteral("ignored"), {}}));
    ASSERT_EQ(core->opened.size(), 1);
    const auto& opened = core->opened[0];
    EXPECT_EQ(opened.subject, await(navigator->supportSubject()));
    EXPECT_EQ(opened.tags, QStringList({"Support", "MacOS", V, "sdkform_radiuserror_unknowntime", "no_sdkform", VM}));
    EXPECT_TRUE(opened.fields.isEmpty());
    EXPECT_TRUE(opened.allowCreation);
    // The web form may be closed without sending anything, so opening it leaves the markers for a
    // later request.
    EXPECT_TRUE(stored(vpn::VPNTrackerKeys::HadRadiusError()));
    EXPECT_TRUE(navigatorCore->questionnaires.isEmpty());
    EXPECT_EQ(loading->loadingInfo().value(), std::nullopt);
}

TEST_F(SupportNavigatorTest, ADeskNeverReadyShowsTheLoadingFor15SecondsThenTheError)
{
    std::vector<bool> shown;
    scope->launch([&]() -> Task<void> {
        // Records each change of the indicator, beginning with the value it has when collecting
        // starts. That is the leading false in the lists below; a flicker or a doubled loading
        // would show as extra entries.
        co_await loading->loadingInfo().collect([&](auto info) { shown.push_back(info.has_value()); });
    });
    // Launched rather than awaited, so that the test can stop the clock just before and exactly at
    // the limit.
    const auto request = scope->launch(navigator->navigateToSupport(std::nullopt));
    settle();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    // One millisecond before the limit the request is still waiting with its loading shown; the
    // next millisecond ends it. Each change of the clock needs a settle before the woken coroutine
    // has run.
    clock->advanceBy(15000 - 1);
    settle();
    EXPECT_TRUE(request.isActive());
    EXPECT_TRUE(loading->loadingInfo().value().has_value());
    clock->advanceBy(1);
    settle();
    EXPECT_FALSE(request.isActive());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    const auto message = shownSnackBar();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, presentation::SnackBarInfo::Error);
    EXPECT_EQ(text::toString(message->text), QStringLiteral("error_cant_fetch_support_chats"));
    EXPECT_TRUE(core->opened.isEmpty());

    // The next request waits again; once ready it goes on.
    const auto again = scope->launch(navigator->navigateToSupport(std::nullopt));
    // A timeout isn't remembered: this request gets a wait of its own and is still active after 5
    // of its 15 seconds. Becoming ready then ends it at once, without waiting for the rest.
    clock->advanceBy(5000);
    settle();
    EXPECT_TRUE(again.isActive());
    readiness->markReady();
    settle();
    EXPECT_FALSE(again.isActive());
    EXPECT_EQ(core->opened.size(), 1);
    EXPECT_EQ(loading->loadingInfo().value(), std::nullopt);
}

TEST_F(SupportNavigatorTest, ALoadingShownElsewhereIsNeitherDoubledNorRemoved)
{
    // The navigator adds a loading only if none is active, and has to remember whether it did.
    // Removing whatever is shown at the end would take away this one, which belongs to someone
    // else.
    const text::LoadingInfo other = loading->addLoading(utils::loadingInfoNow(std::nullopt));
    const auto request = scope->launch(navigator->navigateToSupport(std::nullopt));
    settle();
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    readiness->markReady();
    settle();
    EXPECT_FALSE(request.isActive());
    EXPECT_EQ(loading->activeLoadings(), QList<text::LoadingInfo>{other});
}

TEST_F(SupportNavigatorTest, OnAndroidTheFirstRequestRightAfterConnectingAsksToWait)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    connectVpnAt(kNow - 30 * kSecondMs);
    clock->setWallMs(kNow);

    await(navigator->navigateToSupport(std::nullopt));
    EXPECT_EQ(navigatorCore->cantGoToSupport, 1);
    // Being told to wait ends the request: nothing opens later by itself, the user has to ask
    // again.
    EXPECT_TRUE(navigatorCore->questionnaires.isEmpty());
    // Once per navigator: the next request goes on.
    await(navigator->navigateToSupport(std::nullopt));
    EXPECT_EQ(navigatorCore->cantGoToSupport, 1);
    EXPECT_EQ(navigatorCore->questionnaires.size(), 1);

    // Another navigator 61 s after the connection came up opens support at once.
    clock->setWallMs(kNow + 31 * kSecondMs);
    // Still the same tracker and connection time, but a new "already asked" state, since that
    // lives in the navigator. So here only the time lets the request through: 30 s plus 31 s after
    // connecting. The temporary navigator lives to the end of this statement, which is long enough
    // for await to finish its task.
    await(makeNavigator()->navigateToSupport(std::nullopt));
    EXPECT_EQ(navigatorCore->cantGoToSupport, 1);
    EXPECT_EQ(navigatorCore->questionnaires.size(), 2);
}

TEST_F(SupportNavigatorTest, OnIOSTheConnectionGuardNeverShows)
{
    identity->platformValue = utils::Platform::IOS;
    readiness->markReady();
    connectVpnAt(kNow - 30 * kSecondMs);
    clock->setWallMs(kNow);
    await(navigator->navigateToSupport(std::nullopt));
    EXPECT_EQ(navigatorCore->cantGoToSupport, 0);
    EXPECT_EQ(navigatorCore->questionnaires.size(), 1);
}

TEST_F(SupportNavigatorTest, AnOpenRequestOpensTheRequestListWithTheFields)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    // One open request is enough to skip the questionnaire. The user is taken to the list with
    // creation off, so that they go on with the request they have.
    core->tickets = QStringList{QStringLiteral("17")};
    account->current.setValue(fakes::makeAccount(QStringLiteral("a@b.c")));
    await(navigator->navigateToSupport(std::nullopt));
    ASSERT_EQ(core->opened.size(), 1);
    EXPECT_FALSE(core->opened[0].allowCreation);
    EXPECT_EQ(core->opened[0].fields.value(kLoginFieldId), QStringLiteral("a@b.c"));
    EXPECT_TRUE(navigatorCore->questionnaires.isEmpty());
}

TEST_F(SupportNavigatorTest, WithoutOpenRequestsTheQuestionnaireOpensAtItsRootInTheCurrentLanguage)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    locale->language.setValue(QStringLiteral("zh"));
    // Passing no question means starting at the root, and the core's list of open requests is
    // empty by default. The language goes along with the question.
    await(navigator->navigateToSupport(std::nullopt));
    ASSERT_EQ(navigatorCore->questionnaires.size(), 1);
    EXPECT_EQ(navigatorCore->questionnaires[0].first, questionnaire::asRequest(questionnaireTree()));
    EXPECT_EQ(navigatorCore->questionnaires[0].second, QStringLiteral("zh"));
    EXPECT_TRUE(core->created.isEmpty());
}

TEST_F(SupportNavigatorTest, ALeafFilesATicketWithItsTagAndClearsTheMarkers)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    locale->language.setValue(QStringLiteral("zh"));
    put(vpn::VPNTrackerKeys::HadRadiusError(), true);
    put(account::AccountKeys::EmptyRadiusEver(), true);
    // The leaf needn't be part of the questionnaire: it isn't in the tree of the fixture, and its
    // own text and tag are what the ticket uses.
    await(navigator->navigateToSupport(questionnaire::asRequest(leaf("partner", QStringLiteral("tag-x"), "成为伙伴"))));
    ASSERT_EQ(core->created.size(), 1);
    const auto& ticket = core->created[0];
    EXPECT_EQ(ticket.autoMessage, QStringLiteral("成为伙伴"));
    // The markers went into the tags and were cleared before the ticket was sent.
    EXPECT_EQ(ticket.tags, QStringList({"Support", "Android", V, "sdkform_radiuserror_unknowntime",
                                        "sdkform_emptyradius_unknowntime", "sdkform", "sdkform_chinese",
                                        "sdkform_signinfalse", "2.4.0A", "tag-x"}));
    EXPECT_EQ(ticket.fields, (SupportFields{{kLoginFieldId, ""}}));
    EXPECT_FALSE(stored(vpn::VPNTrackerKeys::HadRadiusError()));
    EXPECT_FALSE(stored(account::AccountKeys::EmptyRadiusEver()));

    // A leaf without a tag adds the empty tag.
    await(navigator->navigateToSupport(questionnaire::asRequest(leaf("plain", std::nullopt))));
    ASSERT_EQ(core->created.size(), 2);
    EXPECT_EQ(core->created[1].tags.last(), QString());
    EXPECT_EQ(core->created[1].autoMessage, QStringLiteral("plain"));
}

TEST_F(SupportNavigatorTest, RequestsThatCannotBeListedShowTheError)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    // Not the same as an empty list: no value means the list couldn't be fetched, so whether a
    // request is open is unknown. The navigator then opens nothing rather than risk a second
    // request.
    core->tickets = std::nullopt;
    await(navigator->navigateToSupport(std::nullopt));
    const auto message = shownSnackBar();
    ASSERT_TRUE(message);
    EXPECT_EQ(text::toString(message->text), QStringLiteral("error_cant_fetch_support_chats"));
    EXPECT_TRUE(core->opened.isEmpty());
    EXPECT_TRUE(navigatorCore->questionnaires.isEmpty());
}

TEST_F(SupportNavigatorTest, WithTheFormOffTicketsOpenTheRequestList)
{
    identity->platformValue = utils::Platform::Android;
    // The phone's form is off, but the rest of the path is the same, so a ticket that would have
    // been created directly ends in the request list instead.
    identity->formEnabled = false;
    readiness->markReady();
    put(vpn::VPNTrackerKeys::HadRadiusError(), true);

    core->tickets = QStringList{QStringLiteral("1")};
    await(navigator->createAndOpenNewTicket({QStringLiteral("x")}, QStringLiteral("m")));
    ASSERT_EQ(core->opened.size(), 1);
    EXPECT_FALSE(core->opened[0].allowCreation);
    EXPECT_EQ(core->opened[0].tags.last(), QStringLiteral("x"));
    EXPECT_TRUE(stored(vpn::VPNTrackerKeys::HadRadiusError())); // kept with open requests

    core->tickets = QStringList{};
    // With no open requests the affiliate leaf is found in the tree and filed as a ticket, which
    // the disabled form turns into opening the list with creation allowed. Its tag still arrives
    // as the last one, and the empty fields set this apart from opening the list for an existing
    // request.
    await(navigator->navigateToAffiliateSupport());
    ASSERT_EQ(core->opened.size(), 2);
    EXPECT_TRUE(core->opened[1].allowCreation);
    EXPECT_TRUE(core->opened[1].fields.isEmpty());
    EXPECT_EQ(core->opened[1].tags.last(), QStringLiteral("affiliate_interested"));
    EXPECT_FALSE(stored(vpn::VPNTrackerKeys::HadRadiusError())); // consumed: a request may be made
    EXPECT_TRUE(core->created.isEmpty());
}

// The question is found by position, following 5, 2, 0 through the options, so the path has to be
// checked at each step. The replacement root has a single option, index 5 doesn't exist, and the
// request goes on without a question to the root questionnaire.
TEST_F(SupportNavigatorTest, AffiliateSupportGoesToTheQuestionnairesAffiliateQuestion)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    await(navigator->navigateToAffiliateSupport());
    ASSERT_EQ(core->created.size(), 1);
    EXPECT_EQ(core->created[0].tags.last(), QStringLiteral("affiliate_interested"));

    // A questionnaire without that question opens support without one.
    questionnaireRepository->root = question("root", {leaf("only", QStringLiteral("t"))});
    await(navigator->navigateToAffiliateSupport());
    ASSERT_EQ(navigatorCore->questionnaires.size(), 1);
    EXPECT_EQ(navigatorCore->questionnaires[0].first.id, QStringLiteral("root"));
    // Still the ticket from the first call: the fallback mustn't file one.
    EXPECT_EQ(core->created.size(), 1);

    // On the desktop it ends in the web form.
    identity->platformValue = utils::Platform::MacOS;
    await(navigator->navigateToAffiliateSupport());
    EXPECT_EQ(core->opened.size(), 1);
}

TEST_F(SupportNavigatorTest, AQuestionnaireThatCannotBeReadFailsTheRequestAndTheLoadingGoes)
{
    identity->platformValue = utils::Platform::Android;
    readiness->markReady();
    questionnaireRepository->failure = QStringLiteral("bad file");
    // Unlike a failed list of requests, this failure reaches the caller as an exception. The
    // loading must be removed on that way out too, or it would stay on the screen for good.
    EXPECT_THROW(await(navigator->navigateToSupport(std::nullopt)), ErrorException);
    EXPECT_EQ(loading->loadingInfo().value(), std::nullopt);
    EXPECT_TRUE(navigatorCore->questionnaires.isEmpty());
}

} // namespace
} // namespace tanvex::common::support
