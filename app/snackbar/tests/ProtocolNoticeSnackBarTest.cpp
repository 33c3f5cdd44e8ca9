#include "app/navigation/testing/NavigationFakes.h"
#include "app/snackbar/ProtocolNoticeSnackBar.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

namespace co = common::coroutines;
using common::presentation::SnackBarInfo;
using common::presentation::SnackBarManager;
using common::vpn::VPNErrorType;
using common::vpn::VPNState;

const QString kCharon = QStringLiteral("vpn_connect_charon_unavailable");

class ProtocolNoticeSnackBarTest : public ::testing::Test {
protected:
    ProtocolNoticeSnackBarTest()
    {
        scope->launch(snackBars->message().collect([this](const std::optional<SnackBarInfo>& m) {
            if (m) {
                EXPECT_EQ(m->type, SnackBarInfo::Error);
                shown.append(common::text::toString(m->text));
            }
        }));
    }
    ~ProtocolNoticeSnackBarTest() override { scope->cancel(); }

    void settle() { co::settle(*clock, 3); }
    void moveTo(VPNState s)
    {
        state.setValue(s);
        settle();
    }
    // Long enough for every snackbar queued to have been on screen.
    void letThemShow() { clock->advanceBy(60'000); }
    [[nodiscard]] std::optional<QString> onScreen() const
    {
        const auto& m = snackBars->message().value();
        return m ? std::optional(common::text::toString(m->text)) : std::nullopt;
    }

    co::ScopedVirtualClock clock;
    co::OwnedScope scope;
    std::shared_ptr<SnackBarManager> snackBars =
        std::make_shared<SnackBarManager>(std::make_shared<navigation::testing::FakeLocaleManager>(),
                                          std::make_shared<navigation::testing::FakeTextReader>(), *scope);
    co::MutableStateFlow<VPNState> state{VPNState::Connecting};
    ProtocolNoticeSnackBar notice{[this] { return snackBars; }, [this] { return state; }, *scope};
    QStringList shown;
};

// IKEv2 that the helper cannot use here is told in the machine's words, once for the connect that
// met it, however often that connect meets it; its error and the Idle after it change nothing, and
// the next connect tells it again.
TEST_F(ProtocolNoticeSnackBarTest, TellsOnceAConnect)
{
    for (int connect = 0; connect < 2; ++connect) {
        SCOPED_TRACE(connect);
        shown.clear();
        moveTo(VPNState::Connecting);
        notice.ikev2Unavailable();
        notice.ikev2Unavailable();
        settle();
        moveTo(VPNState::Error(VPNErrorType::FailedConnection));
        notice.ikev2Unavailable();
        moveTo(VPNState::Idle);
        EXPECT_EQ(onScreen(), kCharon) << "taken back before the connection moved on";
        letThemShow();
        EXPECT_EQ(shown, QStringList{kCharon});
    }
}

// Once the connection moves on (the next connect begins, or a tunnel comes up), what was told of a
// connect that is over goes, on screen or still waiting behind another snackbar, and never shows.
TEST_F(ProtocolNoticeSnackBarTest, WhatWasToldGoesWhenTheConnectionMovesOn)
{
    const struct {
        const char* name;
        bool waiting; // behind another snackbar
        QList<VPNState> then;
    } cases[] = {
        {"on screen, the next connect",
         false,
         {VPNState::Error(VPNErrorType::FailedConnection), VPNState::Idle, VPNState::Connecting}},
        {"waiting, the next connect",
         true,
         {VPNState::Error(VPNErrorType::FailedConnection), VPNState::Idle, VPNState::Connecting}},
        {"waiting, a tunnel came up", true, {VPNState::Connected}},
        {"waiting, the next connect during the error",
         true,
         {VPNState::Error(VPNErrorType::FailedConnection), VPNState::Connecting}},
    };
    const SnackBarInfo other = SnackBarInfo::error(common::text::TextString{QStringLiteral("other")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        letThemShow();
        shown.clear();
        moveTo(VPNState::Connecting);
        if (c.waiting) {
            snackBars->showMessage(other);
            settle();
        }
        notice.ikev2Unavailable();
        settle();
        ASSERT_EQ(onScreen(), c.waiting ? QStringLiteral("other") : kCharon);
        for (const VPNState& next : c.then) {
            moveTo(next);
        }
        if (!c.waiting) {
            EXPECT_EQ(onScreen(), std::nullopt) << "stayed on screen";
        }
        letThemShow();
        EXPECT_EQ(shown, c.waiting ? QStringList{QStringLiteral("other")} : QStringList{kCharon});
    }
}

} // namespace
} // namespace tanvex::app
