/*
 * Keeps one completable signal in a function-local static, so opening, asking and awaiting all
 * reach the same object, made on first use.
 */
#include "app/root/startup/StartUpGate.h"

namespace tanvex::app::root {

const common::coroutines::CompletableSignal& StartUpGate::signal()
{
    static const common::coroutines::CompletableSignal gate;
    return gate;
}

void StartUpGate::complete()
{
    signal().complete();
}

bool StartUpGate::isOpen()
{
    return signal().isCompleted();
}

common::coroutines::Task<void> StartUpGate::await()
{
    co_await signal().wait();
}

} // namespace tanvex::app::root
