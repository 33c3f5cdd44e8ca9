#include "app/ui/vpn/model/BannerState.h"

#include "app/images/AppImageData.h"
#include "common/core/utils/TextVariantContainer.h"

namespace tanvex::app::ui::vpn {

std::int32_t BannerState::BannerInfo::hashCode() const
{
    if (const auto* image = as<Image>()) {
        return common::images::hashOf(image->image);
    }
    return common::text::recordHash(as<Info>()->fields());
}

QString BannerState::BannerInfo::toString() const
{
    if (const auto* image = as<Image>()) {
        return QStringLiteral("Image(image=") + common::images::describe(image->image) + u')';
    }
    return common::text::recordText(u"Info", Info::fieldNames(), as<Info>()->fields());
}

BannerState::BannerInfo::Image toImageBanner(const common::remote_config::BannerModel& banner, const QString& locale)
{
    const QString data = banner.data.value_or(QString());
    QString address;
    const auto perLanguage = common::json::fromJson<common::utils::TextVariantContainer>(data);
    if (const std::optional<QString> found = perLanguage ? perLanguage->text(locale) : std::nullopt) {
        address = *found;
    } else {
        qsizetype from = 0;
        qsizetype to = data.size();
        while (from < to && data.at(from) == u'"') {
            ++from;
        }
        while (to > from && data.at(to - 1) == u'"') {
            --to;
        }
        address = data.mid(from, to - from);
    }
    return {webImageData(address)};
}

} // namespace tanvex::app::ui::vpn
