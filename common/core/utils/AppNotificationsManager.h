#pragma once

#include <QString>

#include <memory>

namespace tanvex::common::utils {

// Local notifications (unused on this platform).
class AppNotificationsManager {
public:
    virtual ~AppNotificationsManager() = default;
    virtual void hide() = 0;
    virtual void show(const QString& title, const QString& message, const QString& button, const QString& image,
                      const QString& destination) = 0;

    // Does nothing.
    [[nodiscard]] static std::shared_ptr<AppNotificationsManager> Stub();
};

} // namespace tanvex::common::utils
