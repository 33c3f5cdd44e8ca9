#pragma once

#include "app/ui/share/model/ShareState.h"
#include "common/presentation/accent/AccentManager.h"

#include <QString>

#include <variant>

namespace tanvex::app::ui::share {

// What the share screen sends to its view model.
struct ShareAction {
    // The Share tab's main button ("share_share_link").
    struct ShareNow {
        friend bool operator==(const ShareNow&, const ShareNow&) = default;
    };
    // The QR-code button ("share_share_qr_code").
    struct ShareQR {
        friend bool operator==(const ShareQR&, const ShareQR&) = default;
    };
    // The copy button beside the invite code.
    struct CopyCode {
        friend bool operator==(const CopyCode&, const CopyCode&) = default;
    };
    // The Affiliate tab's main button ("affiliate_support_button").
    struct AffiliateSupport {
        friend bool operator==(const AffiliateSupport&, const AffiliateSupport&) = default;
    };
    // The screen measured the anchor of the affiliate instruction bubble.
    struct AffiliateInstructionAccentReady {
        common::accent::AccentInfo info;
        friend bool operator==(const AffiliateInstructionAccentReady&,
                               const AffiliateInstructionAccentReady&) = default;
    };
    // The user picked a tab.
    struct SelectTab {
        ShareState::Tab tab = ShareState::Tab::Affiliate;
        friend bool operator==(const SelectTab&, const SelectTab&) = default;
    };
    using Value =
        std::variant<ShareNow, ShareQR, CopyCode, AffiliateSupport, AffiliateInstructionAccentReady, SelectTab>;

    Value value;

    template <class A>
        requires std::is_constructible_v<Value, A>
    ShareAction(A action) : value(std::move(action)) // NOLINT(google-explicit-constructor)
    {
    }

    friend bool operator==(const ShareAction&, const ShareAction&) = default;
};

// "ShareNow", "ShareQR", "CopyCode", "AffiliateSupport", "SelectTab(tab=Share)",
// "AffiliateInstructionAccentReady(info=AccentInfo(imageTopStart=(x, y), imageSize=w x h, dpSize=false))".
[[nodiscard]] QString toString(const ShareAction& action);
// "AccentInfo(imageTopStart=(x, y), imageSize=w x h, dpSize=false)", sizes as given.
[[nodiscard]] QString toString(const common::accent::AccentInfo& info);

// The share screen's one-shot event: measure the anchor of the affiliate instruction bubble and
// answer with AffiliateInstructionAccentReady.
struct ShareEvent {
    struct AffiliateInstructionRequest {
        friend bool operator==(const AffiliateInstructionRequest&, const AffiliateInstructionRequest&) = default;
    };
    using Value = std::variant<AffiliateInstructionRequest>;

    Value value = AffiliateInstructionRequest{};

    ShareEvent() = default;
    ShareEvent(AffiliateInstructionRequest e) : value(e) {} // NOLINT(google-explicit-constructor)

    friend bool operator==(const ShareEvent&, const ShareEvent&) = default;
};

// "AffiliateInstructionRequest".
[[nodiscard]] QString toString(const ShareEvent& event);

} // namespace tanvex::app::ui::share
