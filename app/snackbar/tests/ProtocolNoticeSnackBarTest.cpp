#include "app/navigation/testing/NavigationFakes.h"
#include "app/snackbar/ProtocolNoticeSnackBar.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

namespace co = common::coroutines;

common::servers::ServerModel server(const char* id, const char* city, const char* country)
{
    common::servers::ServerModel s;
    s.id = QString::fromLatin1(id);
    s.city = QString::fromLatin1(city);
    s.countryName = QString::fromLatin1(country);
    s.type = common::servers::ServerType::IKEV2;
    return s;
}

// A server the helper cannot reach over IKEv2 is told by its city (else its country), once a
// minute at most: the rest of a cascade and the reconnects that meet it again add no message.
TEST(ProtocolNoticeSnackBarTest, TellsEachServerByNameOnceAMinute)
{
    co::ScopedVirtualClock clock;
    co::OwnedScope scope;
    auto snackBars = std::make_shared<common::presentation::SnackBarManager>(
        std::make_shared<navigation::testing::FakeLocaleManager>(),
        std::make_shared<navigation::testing::FakeTextReader>(), *scope);
    QStringList shown;
    scope->launch(snackBars->message().collect([&](const std::optional<common::presentation::SnackBarInfo>& m) {
        if (m) {
            EXPECT_EQ(m->type, common::presentation::SnackBarInfo::Error);
            shown.append(common::text::toString(m->text));
        }
    }));
    ProtocolNoticeSnackBar notice([snackBars] { return snackBars; });
    const auto local = server("ike-1", "Local IKEv2", "Germany");
    const auto nameless = server("ike-2", "", "Germany");

    notice.ikev2Unavailable(local);
    notice.ikev2Unavailable(local);
    notice.ikev2Unavailable(nameless);
    clock->advanceBy(ProtocolNoticeSnackBar::RepeatMs - 1);
    notice.ikev2Unavailable(local);
    clock->advanceBy(1);
    notice.ikev2Unavailable(local);
    clock->advanceBy(60'000);

    EXPECT_EQ(shown, (QStringList{"vpn_protocol_unavailable_ikev2Local IKEv2", "vpn_protocol_unavailable_ikev2Germany",
                                  "vpn_protocol_unavailable_ikev2Local IKEv2"}));
}

} // namespace
} // namespace tanvex::app
