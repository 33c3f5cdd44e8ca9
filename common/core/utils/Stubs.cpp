#include "common/core/utils/AppNotificationsManager.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"

namespace tanvex::common::utils {

namespace {
class NoDeeplinkHandling final : public DeeplinkHandlingUseCase {
public:
    void handle(const QString&) override {}
};

class NoNotifications final : public AppNotificationsManager {
public:
    void hide() override {}
    void show(const QString&, const QString&, const QString&, const QString&, const QString&) override {}
};
} // namespace

std::shared_ptr<DeeplinkHandlingUseCase> DeeplinkHandlingUseCase::Stub()
{
    static const auto stub = std::make_shared<NoDeeplinkHandling>();
    return stub;
}

std::shared_ptr<AppNotificationsManager> AppNotificationsManager::Stub()
{
    static const auto stub = std::make_shared<NoNotifications>();
    return stub;
}

} // namespace tanvex::common::utils
