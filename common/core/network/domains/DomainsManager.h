#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/network/domains/DomainModel.h"
#include "common/core/network/http/HttpClient.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

namespace tanvex::common::network {

inline constexpr const char* kNoApiDomainsMessage = "No API domains available";

// The ordered API domains and the try-each-domain rule of every back-end call.
class DomainsManager {
public:
    virtual ~DomainsManager() = default;

    // Mutual-TLS domains first, then the plain ones, each list in configured order.
    [[nodiscard]] virtual coroutines::Task<QList<DomainModel>> getDomains() = 0;

    // Runs `block(client, address)` for each domain in order until one returns normally; its
    // result is the result. The address is the domain's with a fresh random label for "<*>",
    // `path`'s segments appended and "appTitle" added; the client is chosen by `sendMetric` and
    // the domain's mutual-TLS flag. A block that throws moves on to the next domain; the last
    // domain's failure reaches the caller unchanged. An empty list fails with
    // "No API domains available" before any request. The manager must outlive the call.
    template <class F, class R = std::invoke_result_t<F&, HttpClient&, QString>, class T = typename R::value_type>
    coroutines::Task<T> executeOnDomains(std::optional<QString> path, bool sendMetric, F block)
    {
        if constexpr (std::is_void_v<T>) {
            co_await executeAttempts(std::move(path), sendMetric,
                                     [block](HttpClient& client, QString url) mutable -> coroutines::Task<void> {
                                         co_await block(client, std::move(url));
                                     });
        } else {
            std::optional<T> result;
            co_await executeAttempts(std::move(path), sendMetric,
                                     [&result, block](HttpClient& client,
                                                      QString url) mutable -> coroutines::Task<void> {
                                         result.emplace(co_await block(client, std::move(url)));
                                     });
            co_return std::move(*result);
        }
    }

protected:
    using Attempt = std::function<coroutines::Task<void>(HttpClient& client, QString url)>;
    // Ends normally after the first attempt that did not throw.
    virtual coroutines::Task<void> executeAttempts(std::optional<QString> path, bool sendMetric, Attempt attempt) = 0;
};

} // namespace tanvex::common::network
