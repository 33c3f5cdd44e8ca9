/*
 * Turns a flat list of servers into country rows for each access tier. countryRows first groups
 * the servers in one pass and then builds the rows from the groups; countries runs the same work
 * in the background on inputs it owns. The result is searched by tier through TierRows::rows.
 */
#include "app/ui/servers/model/Countries.h"

#include "common/core/coroutines/Background.h"
#include "common/presentation/icons/AppVectorIcons.h"

#include <algorithm>

namespace tanvex::app::ui::servers {

using common::account::AccessTier;
using common::servers::ServerModel;

QList<ServerOptionItem> TierRows::rows(AccessTier tier) const
{
    // The first match is enough, because countryRows makes one entry per tier.
    for (const auto& [t, list] : tiers) {
        if (t == tier) {
            return list;
        }
    }
    return {};
}

TierRows countryRows(const QList<ServerModel>& models, common::utils::AppUtils& appUtils, const QString& locale)
{
    // Tier -> (country code -> selected), each in the order of first appearance.
    std::vector<std::pair<AccessTier, std::vector<std::pair<QString, bool>>>> groups;
    // With Berlin (DE), a US server and a selected Munich (DE), all of one tier, this gives DE
    // selected, then US unselected.
    for (const ServerModel& model : models) {
        auto tier =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == model.accessTier; });
        if (tier == groups.end()) {
            groups.push_back({model.accessTier, {}});
            // push_back may move the groups and invalidate iterators, so the new group is located
            // again from the end.
            tier = groups.end() - 1;
        }
        auto& countries = tier->second;
        auto country = std::find_if(countries.begin(), countries.end(),
                                    [&](const auto& c) { return c.first == model.countryCode; });
        if (country == countries.end()) {
            countries.push_back({model.countryCode, model.selected});
        } else {
            // A mark once set stays: a selected Berlin followed by an unselected Munich leaves DE
            // selected.
            country->second = country->second || model.selected;
        }
    }
    const common::images::ImageData chevron = common::icons::imageData(common::icons::AppVectorIcons::Right);
    TierRows out;
    for (const auto& [tier, countries] : groups) {
        QList<ServerOptionItem> rows;
        rows.reserve(qsizetype(countries.size()));
        for (const auto& [code, selected] : countries) {
            const QString name = appUtils.countryNameForLocale(locale, code).value_or(QString());
            rows.append(ServerOptionItem(code, common::text::TextString{name}, std::nullopt, code, selected, chevron));
        }
        out.tiers.emplace_back(tier, std::move(rows));
    }
    return out;
}

common::coroutines::Task<TierRows> countries(QList<ServerModel> models,
                                             std::shared_ptr<common::utils::AppUtils> appUtils, QString locale)
{
    // The lambda owns the list and the locale and shares appUtils, so they outlast the caller's
    // copies while the work runs. appUtils must not be null, as it is dereferenced there.
    co_return co_await common::coroutines::onBackground(
        [models = std::move(models), appUtils = std::move(appUtils), locale = std::move(locale)] {
            return countryRows(models, *appUtils, locale);
        });
}

} // namespace tanvex::app::ui::servers
