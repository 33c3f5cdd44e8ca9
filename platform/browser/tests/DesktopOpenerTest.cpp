#include "platform/browser/DesktopOpener.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using tanvex::platform::browser::DesktopOpener;

namespace {

struct LinkCase {
    const char* name;
    const char* url;
    bool allowed;
};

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

TEST(NoSharePickerTest, AnswersFalse)
{
    tanvex::platform::browser::NoSharePicker picker;
    EXPECT_FALSE(picker.shareText(QStringLiteral("https://example.com/invite")));
}

} // namespace
