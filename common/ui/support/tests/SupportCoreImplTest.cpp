/*
 * Checks which addresses the support desk hands to the browser and what the user is told when
 * something cannot be opened, without a web engine. Two parameterized suites call the static
 * supportFormAddress directly: one pins how the login is encoded, the other which sites may
 * receive it. The fixture then builds a whole desk on fakes that record what reaches them. Results
 * of openSupport are read after settle, while those of openArticle are there as soon as the call
 * returns.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/platform/ExternalBrowserImpl.h"
#include "common/ui/support/HelpWindows.h"
#include "common/ui/support/SupportCoreImpl.h"
#include "common/ui/support/testing/SupportFakes.h"
#include "platform/browser/tests/FakeDesktopOpener.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

// googletest finds this through QString's own namespace, the global one, so it has to stand
// outside the project's namespaces. Without it a failed comparison would not show the string as
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::common::support {
namespace {

namespace fakes = support::testing;

// The expected address is compared as a whole, so it also fixes the order of the items: version
// first, then the login.
struct AddressCase {
    const char* name;
    const char* link;
    QString login;
    const char* expected;
    // What a form decoder reads as the login ("+" as a blank, as browsers' servers do).
    QString decodedLogin;
};

// Names the case in a failure message, where googletest would otherwise print the raw bytes of the
// struct.
void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class SupportFormAddressTest : public ::testing::TestWithParam<AddressCase> {};

// The address is checked twice, as an exact string and by decoding it, so a wrong escape shows up
// as a login that reads back differently.
TEST_P(SupportFormAddressTest, CarriesTheVersionAndTheLoginUnderItsKind)
{
    const AddressCase& c = GetParam();
    // A refused link yields no value; as an empty string it fails the comparison below instead of
    // throwing.
    const QString address = SupportCoreImpl::supportFormAddress(QString::fromLatin1(c.link), QStringLiteral("2.4.0"),
                                                                c.login, QStringLiteral("https://h.test/hc/"))
                                .value_or(QString());
    EXPECT_EQ(address, QString::fromUtf8(c.expected));
    // Read back the way a form handler reads it.
    QString query = QUrl(address).query(QUrl::FullyEncoded);
    query.replace(u'+', u' ');
    const QUrlQuery items(query);
    const QString key = items.hasQueryItem(QStringLiteral("phone")) ? QStringLiteral("phone") : QStringLiteral("email");
    EXPECT_EQ(items.queryItemValue(key, QUrl::FullyDecoded), c.decodedLogin);
    EXPECT_EQ(items.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded), QStringLiteral("2.4.0"));
}

// A login of digits alone, or an empty one, goes under phone; another character, such as the
// leading + of +8613800000000, makes it an email. Digits of other scripts count too and are sent
// as UTF-8 escapes, so ١ becomes %D9%A1. The @ stays as it is, while +, & and = are escaped. A
// link with a query of its own is continued with & instead of a second question mark. The case
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupportFormAddressTest,
    ::testing::Values(
        AddressCase{"SignedOut", "https://h.test/web/support", QStringLiteral("0"),
                    "https://h.test/web/support?version=2.4.0&phone=0", QStringLiteral("0")},
        AddressCase{"DigitsArePhone", "https://h.test/web/support", QStringLiteral("13800000000"),
                    "https://h.test/web/support?version=2.4.0&phone=13800000000", QStringLiteral("13800000000")},
        AddressCase{"APlusMakesItAnEmailAndIsEncoded", "https://h.test/web/support", QStringLiteral("+8613800000000"),
                    "https://h.test/web/support?version=2.4.0&email=%2B8613800000000",
                    QStringLiteral("+8613800000000")},
        AddressCase{"EmailWithPlus", "https://h.test/web/support", QStringLiteral("a+b@x.cn"),
                    "https://h.test/web/support?version=2.4.0&email=a%2Bb@x.cn", QStringLiteral("a+b@x.cn")},
        AddressCase{"EmptyLoginIsAnEmptyPhone", "https://h.test/web/support", QString(),
                    "https://h.test/web/support?version=2.4.0&phone=", QString()},
        AddressCase{"DigitsOfAnyScript", "https://h.test/web/support", QStringLiteral("١٢٣"),
                    "https://h.test/web/support?version=2.4.0&phone=%D9%A1%D9%A2%D9%A3", QStringLiteral("١٢٣")},
        AddressCase{"AfterAnExistingQuery", "https://h.test/form?lang=en", QStringLiteral("me@x.cn"),
                    "https://h.test/form?lang=en&version=2.4.0&email=me@x.cn", QStringLiteral("me@x.cn")},
        AddressCase{"AmpersandInTheLogin", "https://h.test/form", QStringLiteral("a&phone=1@x.cn"),
                    "https://h.test/form?version=2.4.0&email=a%26phone%3D1@x.cn", QStringLiteral("a&phone=1@x.cn")}),
    [](const auto& info) { return std::string(info.param.name); });

struct SiteCase {
    const char* name;
    const char* link;
    // Empty: not opened.
    const char* expected;
};

void PrintTo(const SiteCase& c, std::ostream* os)
{
    *os << c.name;
}

class SupportFormSiteTest : public ::testing::TestWithParam<SiteCase> {};

// The login is the same throughout and just the link varies. The help centre's own site gets
// version and email, another HTTPS site gets the version alone, and the remaining links give no
// address.
TEST_P(SupportFormSiteTest, TheLoginGoesOnlyToTheHelpCentresSiteOverHttps)
{
    const SiteCase& c = GetParam();
    const std::optional<QString> address =
        SupportCoreImpl::supportFormAddress(QString::fromLatin1(c.link), QStringLiteral("2.4.0"),
                                            QStringLiteral("me@x.cn"), QStringLiteral("https://help.test/hc/"));
    // A missing address becomes an empty string, which is how a case with an empty expectation
    // passes.
    EXPECT_EQ(address.value_or(QString()), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportFormSiteTest,
                         ::testing::Values(SiteCase{"TheHelpCentresHost", "https://help.test/web/support",
                                                    "https://help.test/web/support?version=2.4.0&email=me@x.cn"},
                                           SiteCase{"TheHostInCapitals", "https://HELP.test/web/support",
                                                    "https://help.test/web/support?version=2.4.0&email=me@x.cn"},
                                           SiteCase{"AnotherHost", "https://forms.test/support",
                                                    "https://forms.test/support?version=2.4.0"},
                                           SiteCase{"AnotherPort", "https://help.test:8443/web/support",
                                                    "https://help.test:8443/web/support?version=2.4.0"},
                                           SiteCase{"PlainHttp", "http://help.test/web/support", ""},
                                           SiteCase{"AnotherScheme", "ftp://help.test/web/support", ""},
                                           SiteCase{"NoHost", "https:///web/support", ""},
                                           SiteCase{"Script", "javascript:alert(1)//help.test", ""},
                                           SiteCase{"NoUrl", "help.test/web/support", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what the user is told.
class RecordingNotice final : public presentation::OpenFailureNotice {
public:
    void cannotOpenLink() override { told.append(QStringLiteral("link")); }
    void cannotOpenMail() override { told.append(QStringLiteral("mail")); }
    void cannotOpenHelpWindow() override { told.append(QStringLiteral("help window")); }
    // Tests compare the whole list, so a second message for the same failure would fail them as
    // surely as a missing one.
    QStringList told;
};

class SupportCoreImplTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so coroutines still waiting in the scope are
    // cancelled while the desk, the fakes and the clock exist.
    ~SupportCoreImplTest() override { scope->cancel(); }
    void settle() { coroutines::settle(*clock); }

    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    std::shared_ptr<fakes::FakeExternalBrowser> browser = std::make_shared<fakes::FakeExternalBrowser>();
    std::shared_ptr<fakes::FakeConfigStore> configs = std::make_shared<fakes::FakeConfigStore>();
    std::shared_ptr<fakes::FakeAccountRepository> account = std::make_shared<fakes::FakeAccountRepository>();
    std::shared_ptr<fakes::TestIdentity> identity = std::make_shared<fakes::TestIdentity>();
    std::shared_ptr<RecordingNotice> notice = std::make_shared<RecordingNotice>();
    // Given the scope and the fakes above, so it is declared after them and, as members are
    // destroyed in reverse order, goes before them.
    SupportCoreImpl desk{browser,  configs, std::make_shared<fakes::FakeAppInfoProvider>(),
                         identity, account, QStringLiteral("https://help.test/hc/"),
                         *scope,   notice};
};

// The account has both a mail and a phone, and the mail is the one sent. The subject, the list and
// the map passed to openSupport leave no trace in the address.
TEST_F(SupportCoreImplTest, TheSupportFormOpensInTheBrowserWithTheStoredLogin)
{
    configs->links.insert(QStringLiteral("web_support"), QStringLiteral("https://help.test/web/support"));
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), QStringLiteral("13800000000")));
    desk.openSupport(QStringLiteral("subject"), {QStringLiteral("Support")}, {{1, QStringLiteral("x")}}, false);
    settle();
    EXPECT_EQ(browser->urls,
              QStringList{QStringLiteral("https://help.test/web/support?version=2.4.0&email=me@mail.cn")});
}

TEST_F(SupportCoreImplTest, ASupportFormOverPlainHttpDoesNotOpenAndOneElsewhereGetsNoLogin)
{
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), QStringLiteral("13800000000")));
    configs->links.insert(QStringLiteral("web_support"), QStringLiteral("http://help.test/web/support"));
    desk.openSupport({}, {}, {}, true);
    settle();
    EXPECT_TRUE(browser->urls.isEmpty());
    // Refusing the link must not be silent: the user hears of it just as when a browser fails to
    // open one.
    EXPECT_EQ(notice->told, QStringList{QStringLiteral("link")}) << "nothing opened and the user was not told";

    // The link is looked up at the time of the call, so replacing the stored one is enough to send
    // the same desk elsewhere.
    configs->links.insert(QStringLiteral("web_support"), QStringLiteral("https://collector.test/web/support"));
    desk.openSupport({}, {}, {}, true);
    settle();
    // Comparing the whole list shows again that the first call added nothing to it.
    EXPECT_EQ(browser->urls, QStringList{QStringLiteral("https://collector.test/web/support?version=2.4.0")});
}

TEST_F(SupportCoreImplTest, WithoutAConfiguredLinkTheBuiltInFormOpens)
{
    // No web_support link has been stored, so the desk falls back on an address of its own, which
    // still carries the version.
    desk.openSupport({}, {}, {}, true);
    settle();
    // The built-in form is not on the built-in help centre's host: it gets no login.
    EXPECT_EQ(browser->urls, QStringList{QStringLiteral("https://tanvex.example/support?version=2.4.0")});
}

TEST_F(SupportCoreImplTest, WithoutAWebEngineAnArticleOpensInTheBrowserAndTheUserIsToldWhy)
{
    // This test process has no web engine: no window can be made.
    desk.openArticle(QStringLiteral("12439350312210"), QStringLiteral("en-us"));
    EXPECT_TRUE(HelpWindows::shared().controllers().isEmpty());
    EXPECT_EQ(browser->urls, QStringList{QStringLiteral("https://help.test/hc/en-us/articles/12439350312210")});
    // The message is about the window, not the link, because the article did open, though in
    // another place than expected.
    EXPECT_EQ(notice->told, QStringList{QStringLiteral("help window")});
}

// The user is told once, by the browser: the article went nowhere.
TEST_F(SupportCoreImplTest, WhenNoBrowserOpensTheArticleEitherTheUserIsToldOnce)
{
    // The real browser class is used here on top of a failing opener, since the message to the
    // user comes from that class.
    auto opener = std::make_shared<platform::browser::testing::FakeDesktopOpener>();
    opener->fail = true;
    auto appNotice = std::make_shared<RecordingNotice>();
    auto desktop = std::make_shared<presentation::ExternalBrowserImpl>(
        opener, std::make_shared<platform::browser::testing::FakeSharePicker>(), appNotice);
    // Desk and browser share one notice, so a message from the desk on top of the browser's would
    // appear as a second entry.
    SupportCoreImpl withoutBrowser{desktop,  configs,  std::make_shared<fakes::FakeAppInfoProvider>(),
                                   identity, account,  QStringLiteral("https://help.test/hc/"),
                                   *scope,   appNotice};
    withoutBrowser.openArticle(QStringLiteral("12439350312210"), QStringLiteral("zh-cn"));
    // The opener records the address even when it fails, which proves that the browser was tried
    // before the user was told.
    EXPECT_EQ(opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://help.test/hc/zh-cn/articles/12439350312210"))});
    EXPECT_EQ(appNotice->told, QStringList{QStringLiteral("link")});
}

TEST_F(SupportCoreImplTest, AnArticleOfAHelpCentreThatIsNotHttpsOpensNowhere)
{
    // Each root breaks the rule in its own way: HTTP without encryption, a local file, and HTTPS
    // with an empty host.
    for (const QString& root :
         {QStringLiteral("http://help.test/hc/"), QStringLiteral("file:///srv/hc/"), QStringLiteral("https:///hc/")}) {
        SupportCoreImpl plain{browser, configs, std::make_shared<fakes::FakeAppInfoProvider>(), identity, account,
                              root,    *scope};
        // The refusal reaches the caller as an exception instead of a notice; the streamed root
        // tells which round failed.
        EXPECT_THROW(plain.openArticle(QStringLiteral("1"), QStringLiteral("en-us")), ErrorException)
            << root.toStdString();
    }
    // Nor one whose address is no URL.
    EXPECT_THROW(desk.openArticle(QStringLiteral("1 2"), QStringLiteral("en-us")), ErrorException);
    // Lets work that might have been left on the scope run first, so the empty lists below also
    // cover a late opening.
    settle();
    EXPECT_TRUE(HelpWindows::shared().controllers().isEmpty());
    EXPECT_TRUE(browser->urls.isEmpty());
}

TEST_F(SupportCoreImplTest, ATicketOpensTheFormAndTheRestDoesNothing)
{
    // createTicket is a coroutine, so runTest drives it to its end before the browser is looked
    // at.
    coroutines::runTest(*clock, desk.createTicket(QStringLiteral("s"), {}, {}, QStringLiteral("m")));
    settle();
    // One opening is the baseline: the calls that follow must leave the count at 1.
    EXPECT_EQ(browser->urls.size(), 1);
    EXPECT_EQ(coroutines::runTest(*clock, desk.activeTicketIds()), QStringList{});
    bool delivered = false;
    // The callback is accepted but not called, so a caller must not wait for an answer from this
    // desk.
    desk.fetchComments([&](QList<SupportMessage>) { delivered = true; });
    desk.identify(QStringLiteral("default|tok"));
    desk.init(remote_config::SupportModel{});
    desk.openTicket(QStringLiteral("1"));
    // An hour of virtual time (60 x 60 x 1000 ms) passes at once and would bring out a delayed
    // answer or a timer.
    clock->advanceBy(3'600'000);
    settle();
    EXPECT_FALSE(delivered);
    EXPECT_EQ(browser->urls.size(), 1);
}

TEST_F(SupportCoreImplTest, TheHelpCentreRootIsASettingWithABuiltInDefault)
{
    EXPECT_EQ(desk.helpCenterRoot(), QStringLiteral("https://help.test/hc/"));
    // Without a root argument the desk takes the stored setting; the scope and the notice are left
    // to their defaults as well.
    SupportCoreImpl fromSettings{browser, configs, std::make_shared<fakes::FakeAppInfoProvider>(), identity, account};
    EXPECT_EQ(fromSettings.helpCenterRoot(), SupportCoreImpl::storedHelpCenterRoot());
    // The ending matters because the article's path follows right after it, as in
    // /hc/en-us/articles/1.
    EXPECT_TRUE(SupportCoreImpl::storedHelpCenterRoot().endsWith(QStringLiteral("/hc/")));
}

} // namespace
} // namespace tanvex::common::support
