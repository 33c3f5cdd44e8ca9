#pragma once

#include "app/navigation/screen/args/ArgsClasses.h"
#include "common/presentation/navigation/Navigator.h"

#include <QString>

#include <cstdint>

namespace tanvex::app::navigation {

// A configuration of the pop-up slot. `priority` decides which pop-up stays: a new one replaces
// the shown one when its priority is at least the shown one's (an empty slot counts 0).
// `outsideDismissable`: a tap beside the pop-up closes it. Both are computed (1 and true unless a
// class says otherwise) and never part of equality, hash, text or serial form. The family of
// every pop-up configuration is declared in PopUpArgs.h.
class PopUpVMArgs : public common::navigation::PopUpPriority, public common::navigation::PopUpDismissable {
public:
    using Root = PopUpVMArgs;

    ~PopUpVMArgs() override = default;

    [[nodiscard]] int priority() const override { return 1; }
    [[nodiscard]] bool outsideDismissable() const override { return true; }

    // Same class and equal constructor fields (an object: same class).
    [[nodiscard]] virtual bool equals(const PopUpVMArgs& other) const = 0;
    friend bool operator==(const PopUpVMArgs& a, const PopUpVMArgs& b) { return a.equals(b); }
    // The 32-bit hash of the constructor fields (of the serial name for an object).
    [[nodiscard]] virtual std::int32_t hashCode() const = 0;
    // "QRArgs(qr=...)" for a record, the class name for an object.
    [[nodiscard]] virtual QString toString() const = 0;
    // "com.tanvex.xpl.utils.navigation.popup.QRArgs" and the like.
    [[nodiscard]] virtual QString serialName() const = 0;

protected:
    PopUpVMArgs() = default;
    PopUpVMArgs(const PopUpVMArgs&) = default;
    PopUpVMArgs(PopUpVMArgs&&) = default;
    PopUpVMArgs& operator=(const PopUpVMArgs&) = default;
    PopUpVMArgs& operator=(PopUpVMArgs&&) = default;
};

} // namespace tanvex::app::navigation
