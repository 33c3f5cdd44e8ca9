#include "common/core/remote_config/condition/ConditionParser.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::remote_config {
namespace {

using Kind = ConditionVpnState::Kind;

// Inputs by short name: "none" (no account), "t0".."t3" (tier), "auto" (sample mail, tier
// HasAccount); a VPN state is added with "/idle", "/connecting", "/connected", "/error", "/other".
BannerConditionInputs inputs(const std::string& spec)
{
    BannerConditionInputs in;
    const auto slash = spec.find('/');
    const std::string account = spec.substr(0, slash);
    const std::string vpn = slash == std::string::npos ? "idle" : spec.substr(slash + 1);
    if (account == "auto") {
        in.account = ConditionAccount{AccessTier::HasAccount, true};
    } else if (account != "none") {
        in.account = ConditionAccount{AccessTier(account[1] - '0'), false};
    }
    if (vpn == "connecting") {
        in.connection = {Kind::Connecting};
    } else if (vpn == "connected") {
        in.connection = {Kind::Connected};
    } else if (vpn == "error") {
        in.connection = {Kind::Error, ConditionVpnState::Cause::FailedConnection};
    } else if (vpn == "other") {
        in.connection = {Kind::Error, ConditionVpnState::Cause::Other};
    }
    return in;
}

struct Case {
    const char* name;
    const char* condition;
    std::vector<std::string> holds;
    std::vector<std::string> fails;
};

void PrintTo(const Case& c, std::ostream* os)
{
    ::tanvex::test::printText(c.condition, os);
}

class ConditionParserTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConditionParserTest, Evaluates)
{
    const Case& c = GetParam();
    const ConditionPredicatePtr predicate = ConditionParser().parseCondition(QString::fromUtf8(c.condition));
    for (const std::string& in : c.holds) {
        EXPECT_TRUE((*predicate)(inputs(in))) << c.condition << " with " << in;
    }
    for (const std::string& in : c.fails) {
        EXPECT_FALSE((*predicate)(inputs(in))) << c.condition << " with " << in;
    }
}

const std::vector<std::string> kEveryone = {"none", "t0", "t1", "t2", "t3", "auto", "none/connected", "t3/error"};

INSTANTIATE_TEST_SUITE_P(
    Table, ConditionParserTest,
    ::testing::Values(
        Case{"Empty", "", kEveryone, {}}, Case{"LoneComma", ",", kEveryone, {}}, Case{"LoneSpace", " ", kEveryone, {}},
        Case{"TierAtLeastGeneral", "tier(>=1)", {"t2", "t3"}, {"t1", "none"}},
        Case{"TierAndVpn", "tier(>=1),vpn(==connected)", {"t2/connected"}, {"t2/idle", "t1/connected"}},
        Case{"SpacesRemoved", "tier ( >= 2 )", {"t3"}, {"t2"}},
        Case{"TabMakesItUnrecognised", "tier(>=\t2)", kEveryone, {}},
        Case{"UpperCaseIgnored", "TIER(>=1)", kEveryone, {}}, Case{"MixedCaseIgnored", "Tier(>=1)", kEveryone, {}},
        Case{"WrongOperatorIgnored", "tier(=>1)", kEveryone, {}},
        Case{"NumberBeyond32BitsIgnored", "tier(>=99999999999)", kEveryone, {}},
        Case{"NegativeComparesWithNone", "tier(>=-5)", kEveryone, {}},
        Case{"MaxIntIsNone", "tier(==2147483647)", {"none"}, {"t3"}},
        Case{"TierEqualsHasAccount", "tier(==0)", {"t1", "auto"}, {"none", "t2"}},
        Case{"VpnConnected", "vpn(==connected)", {"t0/connected"}, {"t0/idle", "t0/connecting", "t0/error"}},
        Case{"VpnNotDisconnected",
             "vpn(!=disconnected)",
             {"t0/connecting", "t0/connected", "t0/error", "t0/other"},
             {"t0/idle"}},
        Case{"VpnUnknownWordIsFailedConnection", "vpn(==error)", {"t0/error"}, {"t0/other", "t0/connected"}},
        Case{"VpnOrderingIgnored", "vpn(>=connected)", kEveryone, {}},
        Case{"AutoReg", "isAutoReg", {"auto"}, {"none", "t1"}},
        Case{"NotAutoReg", "!isAutoReg", {"none", "t1"}, {"auto"}},
        Case{"PrefixBeforeFlagIgnored", "xisAutoReg", {"auto"}, {"none"}},
        Case{"UnknownAtomBeforeFlag", "xyz,isAutoReg", {"auto"}, {"none"}},
        Case{"UnknownAtomAfterFlag", "isAutoReg,xyz", {"auto"}, {"none"}},
        Case{"TierPrefixIsNotAFlag", "tierisAutoReg", kEveryone, {}},
        Case{"NegatedTierIgnored", "!tier(>=1)", kEveryone, {}},
        Case{"AffiliateAvailable", "affiliateAvailable", {"t2", "t3"}, {"none", "t1"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConditionParserScoreTest, ScoresMapToTiers)
{
    EXPECT_EQ(parseScore(1), AccessTier::General);
    EXPECT_EQ(parseScore(0), AccessTier::HasAccount);
    EXPECT_EQ(parseScore(2), AccessTier::Vip);
    EXPECT_EQ(parseScore(2147483646), AccessTier::Vip);
    EXPECT_EQ(parseScore(2147483647), AccessTier::None);
    EXPECT_EQ(parseScore(-1), AccessTier::None);
}

} // namespace
} // namespace tanvex::common::remote_config
