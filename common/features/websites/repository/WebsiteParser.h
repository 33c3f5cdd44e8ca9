#pragma once

#include "common/features/websites/repository/WebsiteModel.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tanvex::common::websites {

// The public website-icon service used when no other is configured.
inline constexpr const char* kDefaultFaviconService = "https://www.google.com/s2/favicons";

// Turns a typed address into a shortcut with a title and an icon address.
class WebsiteParser {
public:
    explicit WebsiteParser(QUrl faviconService = QUrl(QString::fromLatin1(kDefaultFaviconService)));

    // None when the input is no http(s) address with a host name or a dotted-quad host.
    [[nodiscard]] std::optional<WebsiteModel> parseInput(const QString& input) const;

private:
    QUrl m_favicon;
};

} // namespace tanvex::common::websites
