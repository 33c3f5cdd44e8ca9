#pragma once

// Test doubles of what the side menu reads: a remote configuration whose links, menu entries and
// white flag the test sets, a configuration loader whose reloads are counted, and a snackbar
// manager whose messages are recorded.

#include "app/navigation/testing/NavigationFakes.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QMap>

#include <deque>

namespace tanvex::app::ui::menu::testing {

// A settings value in a state stream whose one-shot reads wait for `gate` when one is set.
template <class T>
class GatedProperty final : public common::settings::ReadWriteSettingsProperty<T> {
public:
    explicit GatedProperty(T v = T{}) : value(std::move(v)) {}
    [[nodiscard]] common::coroutines::Flow<T> flow() const override { return value.asFlow(); }
    [[nodiscard]] common::coroutines::Task<T> get() const override { return read(value, gate); }
    [[nodiscard]] common::coroutines::Task<void> set(T v) const override
    {
        value.setValue(std::move(v));
        co_return;
    }

    common::coroutines::MutableStateFlow<T> value;
    std::shared_ptr<common::coroutines::CompletableSignal> gate;

private:
    static common::coroutines::Task<T> read(common::coroutines::MutableStateFlow<T> v,
                                            std::shared_ptr<common::coroutines::CompletableSignal> gate)
    {
        if (gate) {
            co_await gate->wait();
        }
        co_return v.value();
    }
};

class MenuConfigStore final : public common::remote_config::ConfigStore {
public:
    template <class T>
    using Value = std::shared_ptr<GatedProperty<T>>;

    Value<common::remote_config::AppLinks> links = std::make_shared<GatedProperty<common::remote_config::AppLinks>>();
    Value<QList<common::remote_config::MenuExtraOptionModel>> extraOptions =
        std::make_shared<GatedProperty<QList<common::remote_config::MenuExtraOptionModel>>>();
    Value<bool> whiteFlag = std::make_shared<GatedProperty<bool>>(false);
    // What appLink answers, by key.
    QMap<QString, QString> rawLinks;

    [[nodiscard]] MutableProperty<std::optional<QString>> appCastUrl() const override
    {
        return navigation::testing::property<std::optional<QString>>(std::nullopt);
    }
    [[nodiscard]] Property<common::remote_config::AppLinks> appLinks() const override { return links; }
    [[nodiscard]] Property<QList<common::remote_config::BannerModel>> banners() const override
    {
        return navigation::testing::property<QList<common::remote_config::BannerModel>>();
    }
    [[nodiscard]] Property<std::optional<common::remote_config::InAppUpdateModel>> inAppUpdate() const override
    {
        return navigation::testing::property<std::optional<common::remote_config::InAppUpdateModel>>(std::nullopt);
    }
    [[nodiscard]] MutableProperty<std::optional<common::remote_config::MainCohort>> mainCohort() const override
    {
        return navigation::testing::property<std::optional<common::remote_config::MainCohort>>(std::nullopt);
    }
    [[nodiscard]] Property<QList<common::remote_config::MenuExtraOptionModel>> menuExtraOptions() const override
    {
        return extraOptions;
    }
    [[nodiscard]] Property<common::utils::OverrideImages> overrideImages() const override
    {
        return navigation::testing::property<common::utils::OverrideImages>();
    }
    [[nodiscard]] Property<common::remote_config::LocalizedMap> overrideStrings() const override
    {
        return navigation::testing::property<common::remote_config::LocalizedMap>();
    }
    [[nodiscard]] Property<QStringList> remoteImages() const override
    {
        return navigation::testing::property<QStringList>();
    }
    [[nodiscard]] Property<bool> white() const override { return whiteFlag; }
    [[nodiscard]] common::coroutines::Task<std::optional<QString>> appLink(QString key) const override
    {
        const auto it = rawLinks.constFind(key);
        co_return it == rawLinks.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    [[nodiscard]] common::coroutines::Task<QStringList> getApiDomains() override { co_return QStringList{}; }
    [[nodiscard]] common::coroutines::Task<QStringList> getApiDomainsMtls() override { co_return QStringList{}; }
    [[nodiscard]] common::coroutines::Task<QStringList> getTrackingDomains() const override { co_return QStringList{}; }
    [[nodiscard]] common::coroutines::Task<bool> isAutoRegistrationEnabled() const override { co_return false; }
    [[nodiscard]] common::coroutines::Task<common::remote_config::StringMap> metricParams() const override
    {
        co_return common::remote_config::StringMap{};
    }
    [[nodiscard]] common::coroutines::Task<common::remote_config::SupportModel> support() const override
    {
        co_return common::remote_config::SupportModel::Default();
    }
};

// Each reload answers the next of `results` (success once they are used up) and is counted.
class CountingConfigLoader final : public common::remote_config::ConfigLoader {
public:
    common::coroutines::Task<void> awaitInitialSetup() override { co_return; }
    common::coroutines::Task<common::Result<void>> updateConfigData(
        std::optional<common::remote_config::ConfigRequest>) override
    {
        co_return common::Result<void>{};
    }
    common::coroutines::Task<common::Result<void>> updateMainConfigData(
        std::optional<common::remote_config::ConfigRequest>) override
    {
        ++reloads;
        if (!results.empty()) {
            common::Result<void> result = results.front();
            results.pop_front();
            co_return result;
        }
        co_return common::Result<void>{};
    }

    int reloads = 0;
    std::deque<common::Result<void>> results;
};

// A snackbar manager of the test's own whose shown messages are recorded as text forms ("copied"
// for the resource key "copied"), in the order they came on screen.
class RecordedSnackBars {
    // Where the manager shows its messages (made first: the manager is made with it).
    common::coroutines::CoroutineScope m_managerScope = common::coroutines::CoroutineScope::create(true);

public:
    RecordedSnackBars();
    ~RecordedSnackBars();
    RecordedSnackBars(const RecordedSnackBars&) = delete;
    RecordedSnackBars& operator=(const RecordedSnackBars&) = delete;

    std::shared_ptr<common::presentation::SnackBarManager> manager;
    QStringList shown;

private:
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app::ui::menu::testing
