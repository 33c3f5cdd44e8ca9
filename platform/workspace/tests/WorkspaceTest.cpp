/*
 * Runs each link of a table through isOpenableUrl and a fresh RecordingWorkspace, which must
 * agree: an openable link is recorded once, a refused one leaves the list empty.
 */
#include "platform/workspace/Workspace.h"

#include <gtest/gtest.h>

using tanvex::platform::isOpenableUrl;
using tanvex::platform::RecordingWorkspace;

struct LinkCase {
    const char* url;
    bool openable;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// LinkCase; a failing case then shows its link.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.url;
}

class OpenableUrlTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenableUrlTest, OnlyWebAndMailLinksAreOpened)
{
    const QUrl url(QString::fromUtf8(GetParam().url));
    EXPECT_EQ(isOpenableUrl(url), GetParam().openable);
    RecordingWorkspace workspace;
    EXPECT_EQ(workspace.openUrl(url), GetParam().openable);
    EXPECT_EQ(workspace.opened.size(), GetParam().openable ? 1u : 0u);
}

// The mailto link without an address and the https link with three slashes have accepted schemes,
// so they reach the second check and fail there.
INSTANTIATE_TEST_SUITE_P(Links, OpenableUrlTest,
                         ::testing::Values(LinkCase{"https://help.example.com/faq?x=1", true},
                                           LinkCase{"HTTP://example.com", true},
                                           LinkCase{"mailto:support@example.com?subject=Hi%20there", true},
                                           LinkCase{"mailto:?subject=none", false}, LinkCase{"https:///no-host", false},
                                           LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"x-apple.systempreferences:com.apple.preference", false},
                                           LinkCase{"ftp://example.com/file", false}, LinkCase{"", false}));
