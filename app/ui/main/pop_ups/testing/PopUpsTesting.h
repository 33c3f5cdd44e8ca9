#pragma once

// Test doubles of what the main pop-ups read: an identity of a chosen platform and an update
// manager whose offer the test sets.

#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/utils/Platform.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tanvex::app::testing {

// The desktop app's identity on `platform`, optionally a TV one.
class PlatformIdentity final : public common::utils::AppIdentity {
public:
    explicit PlatformIdentity(common::utils::Platform platform, bool tv = false,
                              QString version = QStringLiteral("1.2.3"))
        : m_platform(platform), m_tv(tv), m_version(std::move(version))
    {
    }
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return m_version; }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    common::utils::Platform platform() const override { return m_platform; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
    bool isTv() const override { return m_tv; }

private:
    common::utils::Platform m_platform;
    bool m_tv;
    QString m_version;
};

// Makes it the process's identity.
std::shared_ptr<const PlatformIdentity> useIdentity(common::utils::Platform platform, bool tv = false);

// The offer is whatever the test sets; handleUpdate is counted.
class FakeAppUpdateManager final : public common::remote_config::AppUpdateManager {
public:
    [[nodiscard]] common::coroutines::StateFlow<std::optional<common::remote_config::InAppUpdateModel>> inAppUpdate()
        const override
    {
        return offer.asStateFlow();
    }
    void handleUpdate() override { ++updates; }

    void offerUpdate(common::remote_config::InAppUpdateModel::InAppUpdateMethod method,
                     QString version = QStringLiteral("2.0.0"))
    {
        offer.setValue(common::remote_config::InAppUpdateModel{method, QStringLiteral("https://example.test/download"),
                                                               std::move(version)});
    }

    common::coroutines::MutableStateFlow<std::optional<common::remote_config::InAppUpdateModel>> offer{std::nullopt};
    int updates = 0;
};

// The unread count is whatever the test sets; the messages themselves are not kept.
class UnreadSupportRepository final : public common::support::SupportRepository {
public:
    [[nodiscard]] common::coroutines::Flow<common::support::SupportMessageResult> lastUnreadSupportMessage() override
    {
        return common::coroutines::flowOf<common::support::SupportMessageResult>(
            {common::support::SupportMessageResult::Empty{}});
    }
    [[nodiscard]] common::coroutines::Flow<qint32> unreadCount() override { return unread.asFlow(); }
    common::coroutines::Task<void> deleteMessages() override { co_return; }
    common::coroutines::Task<void> readChats(QStringList) override { co_return; }
    common::coroutines::Task<void> saveMessages(QList<common::support::SupportMessage>) override { co_return; }

    common::coroutines::MutableStateFlow<qint32> unread{0};
};

// Records each support request: "support:<id of the request's node>" ("support:-" without one),
// "affiliate", "mail", "ticket:<tags>"; `whileOpening` runs as support opens.
class RecordingSupportNavigator final : public common::support::SupportNavigator {
public:
    common::coroutines::Task<void> navigateToSupport(
        std::optional<common::questionnaire::SupportQuestionRequest> request) override
    {
        calls.append(QStringLiteral("support:") + (request ? request->id : QStringLiteral("-")));
        if (whileOpening) {
            whileOpening();
        }
        co_return;
    }
    common::coroutines::Task<void> navigateToAffiliateSupport() override
    {
        calls.append(QStringLiteral("affiliate"));
        co_return;
    }
    common::coroutines::Task<void> createAndOpenNewTicket(QStringList extraTags, std::optional<QString>) override
    {
        calls.append(QStringLiteral("ticket:") + extraTags.join(u','));
        co_return;
    }
    common::coroutines::Task<void> openEmailSupport() override
    {
        calls.append(QStringLiteral("mail"));
        co_return;
    }
    void openArticle(const QString& id) override { calls.append(QStringLiteral("article:") + id); }
    common::coroutines::Task<QString> supportSubject() override { co_return QString(); }

    QStringList calls;
    std::function<void()> whileOpening;
};

// Answers `opened` and records each offer it was given (its link, "-" for none).
class FakeDownloadedUpdateOpener final : public DownloadedUpdateOpener {
public:
    Opened open(const std::optional<common::remote_config::InAppUpdateModel>& offer) override
    {
        offers.append(offer ? offer->link : QStringLiteral("-"));
        return opened;
    }
    Opened opened = Opened::Nothing;
    QStringList offers;
};

} // namespace tanvex::app::testing
