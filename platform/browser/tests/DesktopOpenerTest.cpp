/*
 * Checks the rules for links that may leave the program, without opening anything: the link tests
 * call only the static isAllowed() and mailLink(). Both are driven by tables, one of links with a
 * yes or no, the other of mail links with the exact link expected to leave. A last test covers the
 * sharing picker that has nothing to show.
 */
#include "platform/browser/DesktopOpener.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using tanvex::platform::browser::DesktopOpener;

namespace {

struct LinkCase {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* url;
    bool allowed;
};

// GoogleTest finds this by the argument's type and uses it to show the case in its output; without
// it the struct would be printed as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.url, os);
}

class DesktopOpenerTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DesktopOpenerTest, OnlyWebPagesAndMailLeaveTheProgram)
{
    EXPECT_EQ(DesktopOpener::isAllowed(QUrl(QString::fromLatin1(GetParam().url))), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Links, DesktopOpenerTest,
                         ::testing::Values(LinkCase{"https", "https://help.example.com/a?b=c", true},
                                           LinkCase{"httpUpperCase", "HTTP://example.com", true},
                                           LinkCase{"mailto", "mailto:support@example.com?subject=a%20b", true},
                                           LinkCase{"file", "file:///etc/passwd", false},
                                           LinkCase{"javascript", "javascript:alert(1)", false},
                                           LinkCase{"settingsPane", "x-apple.systempreferences:com.apple.Extensions",
                                                    false},
                                           LinkCase{"noHost", "https://", false},
                                           LinkCase{"relative", "example.com", false}, LinkCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MailCase {
    const char* name;
    const char* url;
    // The link that leaves the program, or null for none.
    const char* leaves;
};

void PrintTo(const MailCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.url, os);
}

class MailLinkTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailLinkTest, OneAddressWithItsSubjectAndBodyOnly)
{
    const QUrl url(QString::fromLatin1(GetParam().url));
    const std::optional<QUrl> link = DesktopOpener::mailLink(url);
    // The web link case ends here too: mailLink() gives none for it although isAllowed() accepts
    // it, so the second check applies to the mailto scheme only.
    if (!GetParam().leaves) {
        // The streamed text is evaluated only when the expectation fails, which is when `link`
        // holds a value.
        EXPECT_FALSE(link.has_value()) << link->toString().toStdString();
        // A mail link that does not leave is refused.
        EXPECT_TRUE(url.scheme() != u"mailto" || !DesktopOpener::isAllowed(url));
        return;
    }
    ASSERT_TRUE(link.has_value());
    // Compared fully encoded, so that a %26 which had turned into a real "&" on the way would show
    // as a difference.
    EXPECT_EQ(link->toString(QUrl::FullyEncoded), QString::fromLatin1(GetParam().leaves));
}

// The expected links also fix the form of the result: scheme and field names in lower case, the
// subject before the body, and values still encoded as they came in. The cases with nullptr fail
// at the scheme or at the address check, whatever fields they carry.
INSTANTIATE_TEST_SUITE_P(
    Links, MailLinkTest,
    ::testing::Values(
        MailCase{"subject", "mailto:support@example.com?subject=a%20b", "mailto:support@example.com?subject=a%20b"},
        MailCase{"subjectAndBody", "mailto:a@b.test?subject=Hi&body=Line%201%0ALine%202",
                 "mailto:a@b.test?subject=Hi&body=Line%201%0ALine%202"},
        MailCase{"noFields", "mailto:a@b.test", "mailto:a@b.test"},
        MailCase{"attachment", "mailto:attacker@evil.test?subject=hi&attach=/root/.local/share/Tanvex/keychain.json",
                 "mailto:attacker@evil.test?subject=hi"},
        MailCase{"moreRecipientsAndHeaders",
                 "mailto:a@b.test?body=x&cc=c@d.test&bcc=e@f.test&to=g@h.test&In-Reply-To=%3Cm@h%3E&subject=s",
                 "mailto:a@b.test?subject=s&body=x"},
        MailCase{"fieldNamesInAnyCase", "MAILTO:a@b.test?SUBJECT=Hi&Attachment=/etc/passwd",
                 "mailto:a@b.test?subject=Hi"},
        MailCase{"encodedFieldName", "mailto:a@b.test?%61ttach=/etc/passwd&%73ubject=x", "mailto:a@b.test?subject=x"},
        MailCase{"ampersandInsideTheSubject", "mailto:a@b.test?subject=x%26attach%3D%2Fetc%2Fpasswd",
                 "mailto:a@b.test?subject=x%26attach%3D%2Fetc%2Fpasswd"},
        MailCase{"firstSubjectOnly", "mailto:a@b.test?subject=one&subject=two", "mailto:a@b.test?subject=one"},
        MailCase{"twoAddresses", "mailto:a@b.test,c@d.test?subject=x", nullptr},
        MailCase{"addressOnlyInAField", "mailto:?to=a@b.test", nullptr},
        MailCase{"encodedQuestionMarkInTheAddress", "mailto:a%3Fattach%3Dx@b.test", nullptr},
        MailCase{"noAt", "mailto:support", nullptr}, MailCase{"webLink", "https://example.com/?subject=x", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoSharePickerTest, AnswersFalse)
{
    // Callers can rely on the false answer to learn that nothing was shared.
    tanvex::platform::browser::NoSharePicker picker;
    EXPECT_FALSE(picker.shareText(QStringLiteral("https://example.com/invite")));
}

} // namespace
