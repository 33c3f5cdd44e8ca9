/*
 * Gives a connect screen action its hash and its text form. Both branch on the alternative held in
 * m_kind: those with fields use the fields, the rest their position or bare name.
 */
#include "app/ui/vpn/model/MainAction.h"

#include "common/core/text/RecordForms.h"

namespace tanvex::app::ui::vpn {

namespace {

QString pairsText(const QList<std::pair<QString, QString>>& pairs)
{
    QStringList out;
    for (const auto& [name, value] : pairs) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside a name is kept as
        // text. An empty list prints as "[]".
        out.append(QStringLiteral("(%1, %2)").arg(name, value));
    }
    return u'[' + out.join(QStringLiteral(", ")) + u']';
}

} // namespace

std::int32_t MainAction::hashCode() const
{
    // Mixes in the id and then each pair's name and value, the same data operator== compares, so
    // equal actions hash alike.
    if (const auto* banner = as<RemoteBannerAction>()) {
        std::int32_t h = common::text::textHash(banner->id);
        for (const auto& [name, value] : banner->metricEventPairs) {
            h = common::text::combineHash(h, common::text::combineHash(common::text::textHash(name),
                                                                       common::text::textHash(value)));
        }
        return h;
    }
    if (const auto* support = as<SupportAction>()) {
        return common::text::textHash(support->type.toString());
    }
    // Actions without fields hash to their place in Kind: Servers 0, Logout 1, MainClick 4,
    // PromoteClick 5. Reordering Kind changes these values.
    return static_cast<std::int32_t>(m_kind.index());
}

QString MainAction::toString() const
{
    return std::visit(
        [](const auto& kind) -> QString {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, Servers>) {
                return QStringLiteral("Servers");
            } else if constexpr (std::is_same_v<K, Logout>) {
                return QStringLiteral("Logout");
            } else if constexpr (std::is_same_v<K, RemoteBannerAction>) {
                return QStringLiteral("RemoteBannerAction(id=%1, metricEventPairs=%2)")
                    .arg(kind.id, pairsText(kind.metricEventPairs));
            } else if constexpr (std::is_same_v<K, SupportAction>) {
                return QStringLiteral("SupportAction(type=%1)").arg(kind.type.toString());
            } else if constexpr (std::is_same_v<K, MainClick>) {
                return QStringLiteral("MainClick");
            } else {
                // The last branch takes whatever is not named above, so a new alternative in Kind
                // needs its own branch or it prints as PromoteClick.
                return QStringLiteral("PromoteClick");
            }
        },
        m_kind);
}

} // namespace tanvex::app::ui::vpn
