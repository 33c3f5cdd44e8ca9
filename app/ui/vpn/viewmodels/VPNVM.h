#pragma once

#include "common/presentation/viewmodel/BaseVM.h"

#include <memory>

namespace tanvex::app::ui::vpn {

// The view model of the main connect screen. A screen that ends a choice (a server picked in the
// server lists) returns to it: the navigator pops back to the last stack entry whose view model
// is a VPNVM (Navigator::popTo<VPNVM>).
//
// Only the base is declared here, which is all that returning to the screen needs; the screen's
// state, actions and events are added with the screen itself.
class VPNVM : public common::presentation::BaseVM, public common::presentation::ScreenVM {
public:
    explicit VPNVM(std::shared_ptr<common::component::ComponentContext> componentContext);
    ~VPNVM() override;
};

} // namespace tanvex::app::ui::vpn
