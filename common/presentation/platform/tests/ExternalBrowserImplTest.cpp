/*
 * Checks how ExternalBrowserImpl opens pages, mails and settings panes and passes on shares, with
 * fakes for the desktop opener, the share picker and the user notice. The fixture builds a new
 * browser over new fakes for each test, so the records start empty. A call goes through the
 * browser to the opener or the picker, and the test then compares what the fake recorded with the
 * returned bool. What could not be opened also shows in the notice.
 */
#include "common/presentation/platform/ExternalBrowserImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "platform/browser/tests/FakeDesktopOpener.h"

#include <gtest/gtest.h>

using namespace tanvex::common::presentation;
using namespace tanvex::platform::browser::testing;

namespace {

// What the user was told.
class RecordingNotice final : public OpenFailureNotice {
public:
    void cannotOpenLink() override { told.append(QStringLiteral("link")); }
    void cannotOpenMail() override { told.append(QStringLiteral("mail")); }
    void cannotOpenHelpWindow() override { told.append(QStringLiteral("help window")); }
    QStringList told;
};

class ExternalBrowserImplTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeDesktopOpener> opener = std::make_shared<FakeDesktopOpener>();
    std::shared_ptr<FakeSharePicker> picker = std::make_shared<FakeSharePicker>();
    std::shared_ptr<RecordingNotice> notice = std::make_shared<RecordingNotice>();
    ExternalBrowserImpl browser{opener, picker, notice};
};

TEST_F(ExternalBrowserImplTest, OpensPagesAndAnswersFalseForTextThatIsNoUrl)
{
    EXPECT_TRUE(browser.openUrl(QStringLiteral("https://help.example.com/articles/1")));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].toString(), QStringLiteral("https://help.example.com/articles/1"));
    EXPECT_FALSE(browser.openUrl(QStringLiteral("not a url")));
    EXPECT_FALSE(browser.openUrl(QStringLiteral("file:///etc/passwd"))); // refused by the opener
    // Two and not one: the fake opener also records an address that it refuses, so the file
    // address counts, while the text that is no URL was stopped before it got there.
    EXPECT_EQ(opener->opened.size(), 2);
}

TEST_F(ExternalBrowserImplTest, WildcardsAreReplacedOnlyByOpenUrl)
{
    browser.openUrl(QStringLiteral("https://example.com/?r=<*>"));
    const QString opened = opener->opened.back().toString();
    // The marker must be gone, but its replacement is not fixed, so only the part in front of it
    // is compared.
    EXPECT_FALSE(opened.contains(QStringLiteral("<*>")));
    EXPECT_TRUE(opened.startsWith(QStringLiteral("https://example.com/?r=")));
}

TEST_F(ExternalBrowserImplTest, MailSubjectIsPercentEncodedAndTheAddressIsNot)
{
    EXPECT_TRUE(browser.openMail(QStringLiteral("support@example.com"), QStringLiteral("a b:c")));
    // The space becomes %20 and the colon %3A, while the @ of the address stays. The encoded form
    // is compared because toString could show the escapes decoded.
    EXPECT_EQ(opener->opened.back().toEncoded(), QByteArray("mailto:support@example.com?subject=a%20b%3Ac"));
    EXPECT_EQ(ExternalBrowserImpl::encodeUriComponent(QStringLiteral("A-z_0.9!~'()*/&=é")),
              QStringLiteral("A-z_0.9!~'()*%2F%26%3D%C3%A9"));
}

TEST_F(ExternalBrowserImplTest, MailAddressesThatWouldAddFieldsAreRefused)
{
    // In a mailto URL a ? starts the header fields and an & separates them, so an address holding
    // either could bring in more recipients.
    EXPECT_FALSE(browser.openMail(QStringLiteral("a@b.c?cc=x@y.z"), QStringLiteral("s")));
    EXPECT_FALSE(browser.openMail(QStringLiteral("a@b.c&bcc=x@y.z"), QStringLiteral("s")));
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(ExternalBrowserImplTest, WhatIsNotOpenedIsToldAndWhatIsOpenedIsNot)
{
    EXPECT_TRUE(browser.openUrl(QStringLiteral("https://help.example.com/a")));
    EXPECT_TRUE(browser.openMail(QStringLiteral("support@example.com"), QStringLiteral("Hi")));
    EXPECT_TRUE(notice->told.isEmpty());

    EXPECT_FALSE(browser.openUrl(QStringLiteral("javascript:alert(1)"))); // refused
    EXPECT_FALSE(browser.openUrl(QStringLiteral("not a url")));
    EXPECT_FALSE(browser.openMail(QStringLiteral("a@b.c?cc=x@y.z"), QStringLiteral("s")));
    opener->fail = true; // no program on the desktop takes it
    EXPECT_FALSE(browser.openUrl(QStringLiteral("https://help.example.com/b")));
    EXPECT_FALSE(
        tanvex::common::coroutines::drive(browser.openAndWaitUrl(QStringLiteral("https://help.example.com/c"))));
    EXPECT_FALSE(browser.openUrl(QStringLiteral("mailto:support@example.com")));
    EXPECT_FALSE(browser.openMail(QStringLiteral("support@example.com"), QStringLiteral("Hi")));

    // In order: two links that were not accepted, the refused mail address, two links the desktop
    // did not take (the waiting variant reports too), then the mailto URL, which counts as mail
    // although it went through openUrl, and the failed mail.
    EXPECT_EQ(notice->told, QStringList({QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("mail"),
                                         QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("mail"),
                                         QStringLiteral("mail")}));
    // A settings pane never fails visibly.
    browser.openSettings(QStringLiteral("com.apple.ExtensionsPreferences"));
    // The opener is still set to fail here, so an unchanged count of seven shows that openSettings
    // told the user nothing.
    EXPECT_EQ(notice->told.size(), 7);
}

TEST_F(ExternalBrowserImplTest, SettingsPanesNeverFailAndSharingGoesToThePicker)
{
    browser.openSettings(QStringLiteral("com.apple.ExtensionsPreferences?extensionPointIdentifier=x"));
    browser.openSettings(QStringLiteral("%%% not a uri"));
    EXPECT_TRUE(browser.openSharing(QStringLiteral("https://example.com/invite/42")));
    EXPECT_EQ(picker->shared, QStringList{QStringLiteral("https://example.com/invite/42")});
    browser.finish();
}

} // namespace
