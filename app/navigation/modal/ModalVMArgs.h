#pragma once

#include "app/navigation/screen/args/ArgsClasses.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>

namespace tanvex::app::navigation {

// A configuration of the modal-sheet slot. The family has no members, so the slot never holds
// one and its serial form reads nothing.
class ModalVMArgs {
public:
    using Root = ModalVMArgs;

    virtual ~ModalVMArgs() = default;

    [[nodiscard]] virtual bool equals(const ModalVMArgs& other) const = 0;
    friend bool operator==(const ModalVMArgs& a, const ModalVMArgs& b) { return a.equals(b); }
    [[nodiscard]] virtual std::int32_t hashCode() const = 0;
    [[nodiscard]] virtual QString toString() const = 0;
    [[nodiscard]] virtual QString serialName() const = 0;

protected:
    ModalVMArgs() = default;
    ModalVMArgs(const ModalVMArgs&) = default;
    ModalVMArgs& operator=(const ModalVMArgs&) = default;
};

TANVEX_JSON_CLASS_FAMILY(ModalVMArgs, TANVEX_MODAL_ARGS_NAME(ModalVMArgs))

} // namespace tanvex::app::navigation
