/*
 * Wraps a bubble text in a variant, so that receivers read events through kind() or as<K>() and
 * further kinds can be added to Kind.
 */
#pragma once

#include "common/core/text/TextData.h"

#include <variant>

namespace tanvex::app::ui::vpn {

// The connect screen's one-shot events: a bubble text.
class MainEvent {
public:
    struct BubbleMessage {
        common::text::TextData message = common::text::TextString{};
        bool operator==(const BubbleMessage&) const = default;
    };
    using Kind = std::variant<BubbleMessage>;

    MainEvent() : m_kind(BubbleMessage{}) {}
    MainEvent(BubbleMessage v) : m_kind(std::move(v)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] const K* as() const
    {
        // K must be one of the alternatives of Kind; get_if does not compile for another type.
        return std::get_if<K>(&m_kind);
    }

    bool operator==(const MainEvent&) const = default;

private:
    Kind m_kind;
};

} // namespace tanvex::app::ui::vpn
