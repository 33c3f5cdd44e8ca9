#include "app/ui/vpn/viewmodels/VPNVM.h"

namespace tanvex::app::ui::vpn {

VPNVM::VPNVM(std::shared_ptr<common::component::ComponentContext> componentContext)
    : BaseVM(std::move(componentContext))
{
}

VPNVM::~VPNVM() = default;

} // namespace tanvex::app::ui::vpn
