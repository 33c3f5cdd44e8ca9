#pragma once

#include "common/features/websites/dao/WebsiteEntity.h"

#include <QString>

namespace tanvex::common::websites {

// A website shortcut as the screens see it.
struct WebsiteModel {
    QString id;
    QString url;
    QString iconUrl;
    QString title;

    bool operator==(const WebsiteModel&) const = default;

    // Preset ids the websites screen recognises.
    static constexpr const char* FACEBOOK = "facebook";
    static constexpr const char* TWITTER = "twitter";
    static constexpr const char* YOUTUBE = "youtube";
    static constexpr const char* GOOGLE = "google";
    static constexpr const char* INSTAGRAM = "instagram";
    static constexpr const char* PORNHUB = "pornhub";
    static constexpr const char* CHATURBATE = "chaturbate";
};

[[nodiscard]] WebsiteModel asModel(const WebsiteEntity& entity);
// The entity of `model`, added now.
[[nodiscard]] WebsiteEntity asEntity(const WebsiteModel& model);

} // namespace tanvex::common::websites
