#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/features/support/messages/SupportMessage.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::support {

// The custom fields of a desk ticket: the desk's field id and the value.
using SupportFields = QMap<qint64, QString>;

// The hosted support desk: help-centre articles, the user's support requests (tickets) and
// their comments. Each platform has its own desk; the operations are called on the main thread.
class SupportCore {
public:
    class Companion;

    virtual ~SupportCore() = default;

    // The ids of the user's open tickets; none when they cannot be listed.
    virtual coroutines::Task<std::optional<QStringList>> activeTicketIds() = 0;
    // Files a ticket whose first message is `autoMessage`.
    virtual coroutines::Task<void> createTicket(QString subject, QStringList tags, SupportFields fields,
                                                QString autoMessage) = 0;
    // Fetches the user's support messages and calls `block` once with them (a desk may never
    // call it).
    virtual void fetchComments(std::function<void(QList<SupportMessage>)> block) = 0;
    // Makes the desk act for `id`. May throw when the desk refuses.
    virtual void identify(const QString& id) = 0;
    // Configures the desk.
    virtual void init(const remote_config::SupportModel& zendesk) = 0;
    // Shows the help-centre article `articleId` in `locale` ("en-us", "zh-cn"). Throws when the
    // desk refuses to show it.
    virtual void openArticle(const QString& articleId, const QString& locale) = 0;
    // Opens the desk's support view; the user may file a request when `allowCreation`.
    virtual void openSupport(const QString& subject, const QStringList& tags, const SupportFields& fields,
                             bool allowCreation) = 0;
    virtual void openTicket(const QString& id) = 0;
};

// The desk that does nothing: no tickets, no comments (fetchComments never calls back).
class SupportCore::Companion final : public SupportCore {
public:
    [[nodiscard]] static std::shared_ptr<Companion> instance();

    coroutines::Task<std::optional<QStringList>> activeTicketIds() override { co_return QStringList{}; }
    coroutines::Task<void> createTicket(QString, QStringList, SupportFields, QString) override { co_return; }
    void fetchComments(std::function<void(QList<SupportMessage>)>) override {}
    void identify(const QString&) override {}
    void init(const remote_config::SupportModel&) override {}
    void openArticle(const QString&, const QString&) override {}
    void openSupport(const QString&, const QStringList&, const SupportFields&, bool) override {}
    void openTicket(const QString&) override {}
};

// The desk's messages, awaited: calls `core`'s fetchComments and returns the list its block is
// given. The block may be called once (on the main thread); a second call throws
// std::logic_error to its caller. A desk that never calls it keeps the caller waiting until it
// is cancelled.
[[nodiscard]] coroutines::Task<QList<SupportMessage>> fetchComments(SupportCore& core);

} // namespace tanvex::common::support
