#pragma once

// The neighbours' types that the connection control speaks in, under its own namespace.

#include "common/core/remote_config/store/ConfigStore.h"
#include "common/features/account/AccountModel.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/model/ServerModel.h"
#include "common/features/servers/model/ServerType.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/vpn/model/TunnelNotice.h"
#include "common/features/vpn/model/VPNError.h"
#include "common/features/vpn/model/VPNErrorType.h"
#include "common/features/vpn/model/VPNEvent.h"
#include "common/features/vpn/model/VPNState.h"

namespace tanvex::common::vpn {

using account::AccessTier;
using account::AccountModel;
using account::AccountModelPtr;
using account::AccountRepository;
using remote_config::ConfigStore;
using servers::groupName;
using servers::groupOf;
using servers::ServerModel;
using servers::ServersRepository;
using servers::ServerType;
using servers::ServerTypeGroup;
using servers::typeKey;

// The cause of a VPNError failure, none for any other error.
[[nodiscard]] inline std::optional<VPNErrorType> vpnErrorType(const Error& error)
{
    if (const auto e = vpnErrorOf(error)) {
        return e->type();
    }
    return std::nullopt;
}

} // namespace tanvex::common::vpn
