#pragma once

#include <QString>

#include <variant>

namespace tanvex::app::ui::websites {

// The websites screen's one-shot events: a site was stored from the add field.
class WebsitesEvent {
public:
    struct SiteAddedSuccessfully {
        bool operator==(const SiteAddedSuccessfully&) const = default;
    };
    using Kind = std::variant<SiteAddedSuccessfully>;

    WebsitesEvent() = default;
    WebsitesEvent(SiteAddedSuccessfully v) : m_kind(v) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] bool is() const
    {
        return std::holds_alternative<K>(m_kind);
    }

    bool operator==(const WebsitesEvent&) const = default;
    // "SiteAddedSuccessfully".
    [[nodiscard]] QString toString() const { return QStringLiteral("SiteAddedSuccessfully"); }

private:
    Kind m_kind;
};

} // namespace tanvex::app::ui::websites
