// Where a help window may go (HelpPagePolicy), and the engine's development-trust switch.
#include "platform/webwindow/HelpPagePolicy.h"
#include "platform/webwindow/WebEngineSetup.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QSslCertificate>
#include <QTouchEvent>

#include <gtest/gtest.h>

namespace tanvex::platform::webwindow {
namespace {

const QUrl kHome(QStringLiteral("https://help.tanvex.test/hc/en-us/articles/1"));

struct AddressCase {
    const char* name;
    const char* url;
    bool inside;
};

class HelpPagePolicySiteTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HelpPagePolicySiteTest, OnlyHttpsOnTheHomesHostAndPortIsInside)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(HelpPagePolicy::isInside(kHome, QUrl(QString::fromUtf8(c.url))), c.inside) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HelpPagePolicySiteTest,
    ::testing::Values(AddressCase{"AnotherArticle", "https://help.tanvex.test/hc/zh-cn/articles/2", true},
                      AddressCase{"TheSameHostInCapitals", "HTTPS://HELP.Tanvex.TEST/hc/", true},
                      AddressCase{"TheDefaultPortSpelledOut", "https://help.tanvex.test:443/hc/", true},
                      AddressCase{"PlainHttp", "http://help.tanvex.test/hc/en-us/articles/2", false},
                      AddressCase{"AnotherPort", "https://help.tanvex.test:8443/hc/", false},
                      AddressCase{"AnotherHost", "https://evil.test/hc/", false},
                      AddressCase{"ASubdomain", "https://cdn.help.tanvex.test/a.js", false},
                      AddressCase{"AHostThatEndsLikeIt", "https://help.tanvex.test.evil.test/", false},
                      AddressCase{"AnUnknownScheme", "tanvexevil://run?cmd=x", false},
                      AddressCase{"Mail", "mailto:a@help.tanvex.test?attach=/root/.ssh/id_rsa", false},
                      AddressCase{"ALocalFile", "file:///etc/passwd", false},
                      AddressCase{"Script", "javascript:alert(1)", false},
                      AddressCase{"Data", "data:text/html,<p>x</p>", false},
                      AddressCase{"AboutBlank", "about:blank", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(HelpPagePolicyTest, AWindowOpensOnlyAnHttpsAddressWithAHost)
{
    EXPECT_TRUE(HelpPagePolicy::isHelpAddress(kHome));
    EXPECT_FALSE(HelpPagePolicy::isHelpAddress(QUrl(QStringLiteral("http://help.tanvex.test/hc/"))));
    EXPECT_FALSE(HelpPagePolicy::isHelpAddress(QUrl(QStringLiteral("https:///hc/"))));
    EXPECT_FALSE(HelpPagePolicy::isHelpAddress(QUrl(QStringLiteral("file:///tmp/help.html"))));
    EXPECT_FALSE(HelpPagePolicy::isHelpAddress(QUrl()));
    // No site is inside a home that is not one.
    EXPECT_FALSE(HelpPagePolicy::isInside(QUrl(QStringLiteral("http://help.tanvex.test/")),
                                          QUrl(QStringLiteral("http://help.tanvex.test/hc/"))));
}

// A policy watching a stand-in for its window, and the links it handed to the desktop.
class HelpPagePolicyInputTest : public ::testing::Test {
protected:
    HelpPagePolicyInputTest() { window.installEventFilter(&policy); }

    void send(QEvent&& event) { QCoreApplication::sendEvent(&window, &event); }
    void press() { send(mouse(QEvent::MouseButtonPress)); }
    void click()
    {
        press();
        send(mouse(QEvent::MouseButtonRelease));
    }
    static QMouseEvent mouse(QEvent::Type type)
    {
        return {type,
                QPointF(10, 10),
                QPointF(10, 10),
                Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                Qt::NoModifier};
    }
    // The page follows a link that leaves the help centre; true when it went to the desktop.
    bool followOutside()
    {
        const qsizetype before = opened.size();
        EXPECT_FALSE(policy.admit(outside, true, true));
        return opened.size() > before;
    }

    tanvex::common::coroutines::ScopedVirtualClock clock;
    const QUrl inside{QStringLiteral("https://help.tanvex.test/hc/en-us/articles/2")};
    const QUrl outside{QStringLiteral("https://www.example.test/")};
    QList<QUrl> opened;
    HelpPagePolicy policy{kHome, [this](const QUrl& url) {
                              opened.append(url);
                              return true;
                          }};
    QObject window;
};

TEST_F(HelpPagePolicyInputTest, OnlyALinkThePageItselfFollowsLeavesForTheDesktop)
{
    EXPECT_TRUE(policy.admit(inside, true, true));
    EXPECT_TRUE(policy.admit(inside, false, false));
    EXPECT_TRUE(opened.isEmpty());
    // Redirects, forms and frames that leave are dropped, after the user's click too.
    click();
    EXPECT_FALSE(policy.admit(outside, true, false));
    EXPECT_FALSE(policy.admit(outside, false, true));
    EXPECT_TRUE(opened.isEmpty());
    // A followed link goes to the desktop, not into the window.
    EXPECT_TRUE(followOutside());
    EXPECT_EQ(opened, QList<QUrl>{outside});

    HelpPagePolicy noDesktop(kHome, {});
    QObject other;
    other.installEventFilter(&noDesktop);
    QMouseEvent pressed = mouse(QEvent::MouseButtonPress);
    QCoreApplication::sendEvent(&other, &pressed);
    EXPECT_FALSE(noDesktop.admit(outside, true, true));
}

TEST_F(HelpPagePolicyInputTest, ALinkLeavesOnlyOncePerPressOfTheUsersAndSoonAfterIt)
{
    // A page's script that sets its address, with no input at all: nothing leaves, however often.
    for (int i = 0; i < 15; ++i) {
        EXPECT_FALSE(followOutside()) << i;
        clock->advanceBy(130);
    }
    // One click, one link out; the script's next ones stay in.
    click();
    EXPECT_TRUE(followOutside());
    EXPECT_FALSE(followOutside());
    // A link inside the help centre uses the click up as well.
    click();
    EXPECT_TRUE(policy.admit(inside, true, true));
    EXPECT_FALSE(followOutside());
    // A button held down counts from its release; after that the click is too old.
    press();
    clock->advanceBy(5000);
    send(mouse(QEvent::MouseButtonRelease));
    clock->advanceBy(HelpPagePolicy::GestureMs);
    EXPECT_TRUE(followOutside());
    click();
    clock->advanceBy(HelpPagePolicy::GestureMs + 1);
    EXPECT_FALSE(followOutside());
    // A key or a touch is the user's input too; a key's repeats are the same press.
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(followOutside());
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true));
    EXPECT_FALSE(followOutside());
    send(QTouchEvent(QEvent::TouchBegin));
    EXPECT_TRUE(followOutside());
    // Other events (the pointer moving over the page, the window's focus) are not.
    send(QMouseEvent(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    send(QFocusEvent(QEvent::FocusIn));
    EXPECT_FALSE(followOutside());
    EXPECT_EQ(opened.size(), 4);
}

// A test authority and the hash of its SubjectPublicKeyInfo as `openssl pkey -pubin -outform der |
// openssl dgst -sha256 -binary | base64` gives it.
const char* const kAuthority = R"(-----BEGIN CERTIFICATE-----
MIIBrzCCAVWgAwIBAgIUddtyW9XDIiURtOodgN2Pi/qrA8QwCgYIKoZIzj0EAwIw
NDEUMBIGA1UECgwLVGFudmV4IFRlc3QxHDAaBgNVBAMME1RhbnZleCBUZXN0IFJv
b3QgQ0EwHhcNMjYxMjI3MDA0MTE2WhcNMzYxMjI1MDA0MTE2WjA0MRQwEgYDVQQK
DAtUYW52ZXggVGVzdDEcMBoGA1UEAwwTVGFudmV4IFRlc3QgUm9vdCBDQTBZMBMG
ByqGSM49AgEGCCqGSM49AwEHA0IABNmvNdfsHd75Fzp9gJB3e69gs/iMVWUY0XjP
nUplysesE6WdqKIy3gtB+Pg+xPVAlL6x9nAuf+jGg6RR4Qk4LCSjRTBDMBIGA1Ud
EwEB/wQIMAYBAf8CAQAwDgYDVR0PAQH/BAQDAgGGMB0GA1UdDgQWBBSkVK76ioWq
JniVbTFnModQYDqeOzAKBggqhkjOPQQDAgNIADBFAiAyZFLomo99W/xTWIcsClQB
YcyQPkEBDJ7L2ZV/N1nGXwIhAO6Zb1RPH3VK1tog4GBNxsN1LrC7J3jCkbUaMNlv
VweG
-----END CERTIFICATE-----
)";

TEST(WebEngineSetupTest, TheDevelopmentTrustSwitchNamesTheAuthoritiesKeys)
{
    const QList<QSslCertificate> authority = QSslCertificate::fromData(kAuthority);
    ASSERT_EQ(authority.size(), 1);
    EXPECT_EQ(developmentTrustSwitch(authority),
              QByteArray("--ignore-certificate-errors-spki-list=fKzADY92LLMsMqsaQXFxb/QulF2y8tH8mQS77v0maOs="));
    EXPECT_EQ(developmentTrustSwitch(authority + authority),
              QByteArray("--ignore-certificate-errors-spki-list=fKzADY92LLMsMqsaQXFxb/QulF2y8tH8mQS77v0maOs=,"
                         "fKzADY92LLMsMqsaQXFxb/QulF2y8tH8mQS77v0maOs="));
    EXPECT_TRUE(developmentTrustSwitch({}).isEmpty());
}

struct SiteSwitchCase {
    const char* name;
    const char* home;
    const char* rules; // null: no switches
};

class WebEngineSiteOnlyTest : public ::testing::TestWithParam<SiteSwitchCase> {};

// The resolver's rules name the home's host and port alone, as the engine's resolver writes what
// it is asked for; a host the rules could not name alone gets none.
TEST_P(WebEngineSiteOnlyTest, TheResolverFindsTheHomesHostAndPortOnlyAndNoProxyIsUsed)
{
    const SiteSwitchCase& c = GetParam();
    const QByteArrayList switches = siteOnlySwitches(QUrl(QString::fromUtf8(c.home)));
    if (!c.rules) {
        EXPECT_TRUE(switches.isEmpty()) << switches.join(' ').toStdString();
        return;
    }
    EXPECT_EQ(switches, (QByteArrayList{QByteArray("--host-resolver-rules=") + c.rules, "--no-proxy-server"}));
}

INSTANTIATE_TEST_SUITE_P(
    Homes, WebEngineSiteOnlyTest,
    ::testing::Values(SiteSwitchCase{"ANameOnTheDefaultPort", "https://help.tanvex.test/hc/en-us/articles/1",
                                     "MAP help.tanvex.test:443 help.tanvex.test:443, MAP * ~NOTFOUND"},
                      SiteSwitchCase{"ANameInCapitals", "https://HELP.Tanvex.TEST:443/hc/",
                                     "MAP help.tanvex.test:443 help.tanvex.test:443, MAP * ~NOTFOUND"},
                      SiteSwitchCase{"AnInternationalName", "https://hilfe.b\u00fccher.test/hc/",
                                     "MAP hilfe.xn--bcher-kva.test:443 hilfe.xn--bcher-kva.test:443, MAP * ~NOTFOUND"},
                      SiteSwitchCase{"ALoopbackAddressAndPort", "https://127.0.0.1:8443/hc/",
                                     "MAP 127.0.0.1:8443 127.0.0.1:8443, MAP * ~NOTFOUND"},
                      SiteSwitchCase{"AnIPv6Address", "https://[::1]:8443/hc/",
                                     "MAP [::1]:8443 [::1]:8443, MAP * ~NOTFOUND"},
                      SiteSwitchCase{"PlainHttp", "http://help.tanvex.test/hc/", nullptr},
                      SiteSwitchCase{"NoHost", "https:///hc/", nullptr},
                      SiteSwitchCase{"APattern", "https://*.tanvex.test/hc/", nullptr},
                      SiteSwitchCase{"ASeparatorOfTheRules", "https://help.tanvex.test,MAP*/hc/", nullptr},
                      SiteSwitchCase{"AQuote", "https://help%22.tanvex.test/hc/", nullptr},
                      SiteSwitchCase{"AnUnderscore", "https://help_desk.tanvex.test/hc/", nullptr}),
    [](const ::testing::TestParamInfo<SiteSwitchCase>& info) { return std::string(info.param.name); });

// The first help centre's site is the engine's for the process: its switches are added once
// (quoted where they have blanks, as the engine reads them), a page of that site is kept there
// again, and a page of another site or of a host the rules cannot name is refused.
TEST(WebEngineSetupTest, TheEngineIsKeptToTheFirstHelpCentresSiteForTheProcess)
{
    // As a process that started this one left them: the rule is there already.
    const QByteArray inherited =
        "--enable-logging \"--host-resolver-rules=MAP help.tanvex.test:443 help.tanvex.test:443, MAP * ~NOTFOUND\"";
    qputenv(kChromiumFlagsVariable, inherited);
    EXPECT_FALSE(keepWebEngineToSite(QUrl(QStringLiteral("https://*.tanvex.test/hc/"))));
    EXPECT_EQ(qgetenv(kChromiumFlagsVariable), inherited);
    EXPECT_TRUE(keepWebEngineToSite(kHome));
    EXPECT_EQ(qgetenv(kChromiumFlagsVariable), inherited + " --no-proxy-server");

    qputenv(kChromiumFlagsVariable, "--enable-logging");
    EXPECT_TRUE(keepWebEngineToSite(QUrl(QStringLiteral("https://HELP.tanvex.test:443/hc/zh-cn/articles/2"))));
    EXPECT_FALSE(keepWebEngineToSite(QUrl(QStringLiteral("https://help.tanvex.test:8443/hc/"))));
    EXPECT_FALSE(keepWebEngineToSite(QUrl(QStringLiteral("https://evil.test/hc/"))));
    // Kept already: nothing is added again.
    EXPECT_EQ(qgetenv(kChromiumFlagsVariable), QByteArray("--enable-logging"));
}

} // namespace
} // namespace tanvex::platform::webwindow
