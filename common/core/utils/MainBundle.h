#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tanvex::common::utils {

// What the application bundle says about itself: its identifier and its information entries
// ("CFBundleShortVersionString", "AppEnv"). The native shell sets it at start from its build;
// until then it is empty.
struct MainBundleInfo {
    QString bundleIdentifier;
    QHash<QString, QString> infoEntries;
};

void setMainBundle(MainBundleInfo info);
[[nodiscard]] MainBundleInfo mainBundle();
[[nodiscard]] std::optional<QString> mainBundleInfoEntry(const QString& key);

} // namespace tanvex::common::utils
