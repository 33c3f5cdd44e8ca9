/*
 * Holds the one shared Companion and turns the callback form of fetching support messages into an
 * awaitable task.
 */
#include "common/features/support/desk/SupportCore.h"

#include "common/core/coroutines/Sync.h"

#include <stdexcept>

namespace tanvex::common::support {

std::shared_ptr<SupportCore::Companion> SupportCore::Companion::instance()
{
    static const auto companion = std::make_shared<Companion>();
    return companion;
}

coroutines::Task<QList<SupportMessage>> fetchComments(SupportCore& core)
{
    struct Delivery {
        std::optional<QList<SupportMessage>> messages;
        coroutines::CompletableSignal arrived;
    };
    // Shared with the callback, so it outlives this coroutine if that ends first.
    auto delivery = std::make_shared<Delivery>();
    core.fetchComments([delivery](QList<SupportMessage> messages) {
        // Moving the list out leaves the optional engaged, so a late second delivery throws too.
        if (delivery->messages) {
            throw std::logic_error("The support messages were already delivered");
        }
        delivery->messages = std::move(messages);
        delivery->arrived.complete();
    });
    co_await delivery->arrived.wait();
    co_return std::move(*delivery->messages);
}

} // namespace tanvex::common::support
