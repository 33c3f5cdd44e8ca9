#pragma once

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/Task.h"
#include "common/core/network/domains/ApiDomainsSource.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/remote_config/model/MainConfigResponse.h"
#include "common/core/utils/OverrideImagesUseCase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tanvex::common::remote_config {

// The current remote configuration: the stored cohort turned into values, each with a fallback,
// so readers work before any configuration has arrived.
class ConfigStore : public network::ApiDomainsSource {
public:
    template <class T>
    using Property = settings::ReadSettingsPropertyPtr<T>;
    template <class T>
    using MutableProperty = settings::ReadWriteSettingsPropertyPtr<T>;

    // The update feed address as last stored by the loader.
    [[nodiscard]] virtual MutableProperty<std::optional<QString>> appCastUrl() const = 0;
    // The configuration's links that have a known link type.
    [[nodiscard]] virtual Property<AppLinks> appLinks() const = 0;
    [[nodiscard]] virtual Property<QList<BannerModel>> banners() const = 0;
    [[nodiscard]] virtual Property<std::optional<InAppUpdateModel>> inAppUpdate() const = 0;
    // The stored cohort (none before the first one); the loader writes it.
    [[nodiscard]] virtual MutableProperty<std::optional<MainCohort>> mainCohort() const = 0;
    [[nodiscard]] virtual Property<QList<MenuExtraOptionModel>> menuExtraOptions() const = 0;
    [[nodiscard]] virtual Property<utils::OverrideImages> overrideImages() const = 0;
    // Text key -> locale -> text.
    [[nodiscard]] virtual Property<LocalizedMap> overrideStrings() const = 0;
    [[nodiscard]] virtual Property<QStringList> remoteImages() const = 0;
    // True only with white logic, no stored cohort and "passed_cn_check" false.
    [[nodiscard]] virtual Property<bool> white() const = 0;

    // The raw link under `key`, or none.
    [[nodiscard]] virtual coroutines::Task<std::optional<QString>> appLink(QString key) const = 0;
    // The configuration's list when present and not empty, else the stored setting.
    [[nodiscard]] coroutines::Task<QStringList> getApiDomains() override = 0;
    [[nodiscard]] coroutines::Task<QStringList> getApiDomainsMtls() override = 0;
    [[nodiscard]] virtual coroutines::Task<QStringList> getTrackingDomains() const = 0;
    [[nodiscard]] virtual coroutines::Task<bool> isAutoRegistrationEnabled() const = 0;
    // A new map on every call.
    [[nodiscard]] virtual coroutines::Task<StringMap> metricParams() const = 0;
    // The configured desk settings, else SupportModel::Default().
    [[nodiscard]] virtual coroutines::Task<SupportModel> support() const = 0;
};

} // namespace tanvex::common::remote_config
