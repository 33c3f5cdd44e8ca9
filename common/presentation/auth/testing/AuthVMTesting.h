/*
 * Gives tests short ways to drive an `AuthVM` and look at it: typing into a form field, logging
 * its events as text, building API errors and finding a form item.
 */
#pragma once

#include "common/presentation/auth/testing/AuthTesting.h"
#include "common/presentation/auth/viewmodels/AuthVM.h"

#include <QStringList>

#include <memory>

namespace tanvex::common::auth::testing {

// Collects a view model's events as their text forms while it lives.
class EventLog {
public:
    explicit EventLog(AuthVM& vm)
    {
        // The collector holds its own share of the list instead of `this`, so a running collection
        // does not depend on the address of the log object.
        m_scope.launch(vm.events().asFlow().collect([log = m_log](AuthEvent e) { log->append(toString(e)); }));
    }
    ~EventLog() { m_scope.cancel(); }
    [[nodiscard]] const QStringList& events() const { return *m_log; }

private:
    std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
    coroutines::CoroutineScope m_scope = coroutines::CoroutineScope::create(true);
};

// Types `text` into the field `id` of the form.
inline void type(AuthVM& vm, const QString& id, const QString& text)
{
    vm.holder()->field(id)->setText(text);
}

[[nodiscard]] inline Error apiFailure(std::int32_t code,
                                      std::shared_ptr<const account::AccountResponse> response = nullptr)
{
    return account::ApiError(code, std::nullopt, std::move(response)).toError();
}

[[nodiscard]] inline const AuthInputItem& itemOf(const AuthState& state, const QString& id)
{
    for (const auto& [key, item] : state.itemsMap()) {
        if (key == id) {
            return item;
        }
    }
    // An unknown id throws, so the test fails here instead of going on with a wrong item.
    throw std::logic_error("no item");
}

} // namespace tanvex::common::auth::testing
