#include "common/features/vpn/model/BannerConditionInputs.h"

namespace tanvex::common::vpn {

namespace {

remote_config::AccessTier conditionTier(account::AccessTier tier)
{
    switch (tier) {
    case account::AccessTier::None: return remote_config::AccessTier::None;
    case account::AccessTier::HasAccount: return remote_config::AccessTier::HasAccount;
    case account::AccessTier::General: return remote_config::AccessTier::General;
    case account::AccessTier::Vip: return remote_config::AccessTier::Vip;
    }
    return remote_config::AccessTier::None;
}

remote_config::ConditionVpnState conditionState(const VPNState& state)
{
    using State = remote_config::ConditionVpnState;
    if (state.isError()) {
        return {State::Kind::Error,
                state.cause() == VPNErrorType::FailedConnection ? State::Cause::FailedConnection : State::Cause::Other};
    }
    if (state.isConnected()) {
        return {State::Kind::Connected};
    }
    if (state.isIdle()) {
        return {State::Kind::Idle};
    }
    return {State::Kind::Connecting};
}

} // namespace

remote_config::BannerConditionInputs toConditionInputs(const BannerConditionInputs& inputs)
{
    remote_config::BannerConditionInputs out;
    if (inputs.account) {
        out.account = remote_config::ConditionAccount{conditionTier(inputs.account->accessTier()),
                                                      inputs.account->isSampleMail()};
    }
    out.connection = conditionState(inputs.connection);
    return out;
}

} // namespace tanvex::common::vpn
