#pragma once

#include "app/navigation/screen/args/ArgsClasses.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>

namespace tanvex::app::navigation {

// How a screen enters. Only the share screen opened by the main screen's promotion button uses
// Fade; the screen host of this platform animates every change the same way.
enum class Transition { Fade, Slide };
TANVEX_JSON_NAMED_ENUM(Transition, TANVEX_SCREEN_ARGS_NAME(Transition), {Fade, "Fade"}, {Slide, "Slide"})

// A configuration of the screen stack: names the screen and carries what it starts from.
// Configurations are values shared as std::shared_ptr<const ...>; the stack never holds two equal
// ones. Equality: same class and equal constructor fields; `transition` takes no part in
// equality, hash or text form. The family of every screen configuration, with its serial form,
// is declared in ScreenArgs.h.
class ScreenVMArgs {
public:
    using Root = ScreenVMArgs;

    virtual ~ScreenVMArgs() = default;

    // Slide unless set (before the configuration is shared); written only when Fade.
    Transition transition = Transition::Slide;

    // Same class and equal constructor fields (an object: same class).
    [[nodiscard]] virtual bool equals(const ScreenVMArgs& other) const = 0;
    friend bool operator==(const ScreenVMArgs& a, const ScreenVMArgs& b) { return a.equals(b); }
    // The 32-bit hash of the constructor fields (of the serial name for an object).
    [[nodiscard]] virtual std::int32_t hashCode() const = 0;
    // "VPNArgs(state=..., ...)" for a record, the class name for an object.
    [[nodiscard]] virtual QString toString() const = 0;
    // "com.tanvex.xpl.utils.navigation.screen.args.VPNArgs" and the like.
    [[nodiscard]] virtual QString serialName() const = 0;

protected:
    ScreenVMArgs() = default;
    ScreenVMArgs(const ScreenVMArgs&) = default;
    ScreenVMArgs(ScreenVMArgs&&) = default;
    ScreenVMArgs& operator=(const ScreenVMArgs&) = default;
    ScreenVMArgs& operator=(ScreenVMArgs&&) = default;
};

// The screens of the root menu: FaqArgs, OtherPlatformsArgs, ShareArgs and the group
// RootScreenArgs.
class RootMenuArgs : public ScreenVMArgs {
protected:
    RootMenuArgs() = default;
};

// A group of the root menu without members.
class RootScreenArgs : public RootMenuArgs {
protected:
    RootScreenArgs() = default;
};

// The splash screens of the two flavours: CNSplashArgs, WWSplashArgs.
class SplashArgs : public ScreenVMArgs {
protected:
    SplashArgs() = default;
};

} // namespace tanvex::app::navigation
