#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace tanvex::common::utils {

// Apple model identifiers ("MacBookPro18,3") and their marketing names ("MacBook Pro (14-inch,
// 2021)"). A fixed table built once on first use; read-only afterwards.
class AppleDeviceCatalog {
public:
    // Rows in table order.
    using Table = std::vector<std::pair<QString, QString>>;

    [[nodiscard]] static const Table& IOS(); // simulators, iPhone, iPad, iPod touch
    [[nodiscard]] static const Table& MAC(); // every Mac
    [[nodiscard]] static const Table& ALL(); // IOS rows, then MAC rows

    // The name stored for the identifier (exact, case-sensitive), else the identifier itself.
    [[nodiscard]] static QString decodeIdentifier(const QString& identifier);
};

} // namespace tanvex::common::utils
