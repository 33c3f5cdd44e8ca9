#pragma once

#include "app/ui/vpn/model/SupportActionType.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace tanvex::app::ui::vpn {

// The connect screen's user actions. Servers, Logout, MainClick and PromoteClick carry nothing;
// the others compare by their fields.
class MainAction {
public:
    // The current-server chip.
    struct Servers {
        bool operator==(const Servers&) const = default;
    };
    // The sign-out control of the television layout.
    struct Logout {
        bool operator==(const Logout&) const = default;
    };
    // The remote banner: the analytics (metric name, metric value) pairs to report, then the
    // remotely configured action `id`.
    struct RemoteBannerAction {
        QString id;
        QList<std::pair<QString, QString>> metricEventPairs;

        RemoteBannerAction(QString id, QList<std::pair<QString, QString>> metricEventPairs)
            : id(std::move(id)), metricEventPairs(std::move(metricEventPairs))
        {
        }
        // One pair (metricName, metricValue) when a metric name is given, else none.
        RemoteBannerAction(QString id, const std::optional<QString>& metricName, const QString& metricValue)
            : id(std::move(id))
        {
            if (metricName) {
                metricEventPairs.append({*metricName, metricValue});
            }
        }
        bool operator==(const RemoteBannerAction&) const = default;
    };
    // A button or a movement of the support sheet.
    struct SupportAction {
        SupportActionType type;
        bool operator==(const SupportAction&) const = default;
    };
    // The connect button.
    struct MainClick {
        bool operator==(const MainClick&) const = default;
    };
    // The promotion button.
    struct PromoteClick {
        bool operator==(const PromoteClick&) const = default;
    };
    using Kind = std::variant<Servers, Logout, RemoteBannerAction, SupportAction, MainClick, PromoteClick>;

    template <class K>
        requires std::is_constructible_v<Kind, K>
    MainAction(K kind) : m_kind(std::move(kind)) // NOLINT(google-explicit-constructor)
    {
    }

    [[nodiscard]] const Kind& kind() const { return m_kind; }
    template <class K>
    [[nodiscard]] const K* as() const
    {
        return std::get_if<K>(&m_kind);
    }

    bool operator==(const MainAction&) const = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "Servers", "RemoteBannerAction(id=share, metricEventPairs=[(a, Main)])", ...
    [[nodiscard]] QString toString() const;

private:
    Kind m_kind;
};

} // namespace tanvex::app::ui::vpn
