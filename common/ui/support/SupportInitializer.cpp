/*
 * Configures the support desk at start-up and then runs two endless jobs over one shared state.
 * One follows the account, wipes the stored messages and identifies the user; the other polls the
 * desk for messages and stores them. They meet in a flag and a generation number behind a mutex:
 * polling waits for a successful identification, and a fetch that an identity change overtook is
 * thrown away. Configuration comes before both jobs, so no identify call from here precedes it.
 */
#include "common/ui/support/SupportInitializer.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Loggers.h"
#include "common/core/utils/Platform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace tanvex::common::support {

namespace {

// "<type>: <message>" of a failure.
QString failureTextOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& e) {
        // The demangler allocates the name, so it is freed here, after the text has been copied;
        // freeing null is harmless. If demangling fails, the raw type name is used.
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString type = QString::fromUtf8(status == 0 && demangled ? demangled : typeid(e).name());
        std::free(demangled);
        return type + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

// What the two jobs share; they may outlive the initializer object.
struct SupportInitializer::State {
    // The constructor fills the nine pointers by position, so their order here must match its
    // list.
    std::shared_ptr<SupportCore> zendesk;
    std::shared_ptr<account::AccountRepository> account;
    std::shared_ptr<const remote_config::ConfigStore> configs;
    std::shared_ptr<remote_config::ConfigLoader> configLoader;
    std::shared_ptr<SupportRepository> support;
    std::shared_ptr<utils::AppInfoProvider> appInfo;
    std::shared_ptr<lifecycle::AppLifecycle> lifecycle;
    std::shared_ptr<SupportReadiness> readiness;
    std::shared_ptr<const utils::AppIdentity> identity;

    // Guards identityGeneration, isIdentified and the deleting and saving of stored messages.
    coroutines::Mutex mutex;
    // Read and written by the identity job only.
    std::optional<QString> lastIdentity;
    // Goes up by one at each identity change, before the old messages are deleted. A fetch
    // compares the number from before and after its wait.
    qint32 identityGeneration = 0;
    bool isIdentified = false;

    [[nodiscard]] const utils::AppIdentity& appIdentity() const { return identity ? *identity : utils::identity(); }
};

SupportInitializer::SupportInitializer(
    std::shared_ptr<SupportCore> zendesk, std::shared_ptr<account::AccountRepository> account,
    std::shared_ptr<const remote_config::ConfigStore> configs,
    std::shared_ptr<remote_config::ConfigLoader> configLoader, std::shared_ptr<SupportRepository> support,
    std::shared_ptr<utils::AppInfoProvider> appInfo, std::shared_ptr<lifecycle::AppLifecycle> lifecycle,
    std::shared_ptr<SupportReadiness> readiness, std::shared_ptr<const utils::AppIdentity> identity,
    coroutines::CoroutineScope scope)
    : m_state(std::make_shared<State>(State{std::move(zendesk), std::move(account), std::move(configs),
                                            std::move(configLoader), std::move(support), std::move(appInfo),
                                            std::move(lifecycle), std::move(readiness), std::move(identity)})),
      m_scope(std::move(scope))
{
}

coroutines::Task<void> SupportInitializer::execute()
{
    // The model is read only after the first configuration load has finished, and the jobs start
    // only after init() has been given it.
    co_await m_state->configLoader->awaitInitialSetup();
    const remote_config::SupportModel model = co_await m_state->configs->support();
    m_state->zendesk->init(model);
    m_scope.launch(followAccount(m_state));
    m_scope.launch(checkComments(m_state));
}

coroutines::Task<void> SupportInitializer::followAccount(std::shared_ptr<State> state)
{
    co_await state->account->account()->flow().collect(
        [state](account::AccountModelPtr account) -> coroutines::Task<void> {
            QString identity;
            if (account) {
                identity = state->appIdentity().apiAppTitle() + u'|' + account->token;
            } else {
                identity = QStringLiteral("anonymus:") + co_await state->appInfo->deviceId();
            }
            co_await applyIdentity(state, std::move(identity));
        });
}

coroutines::Task<void> SupportInitializer::applyIdentity(std::shared_ptr<State> state, QString identity)
{
    // A repeated account with an unchanged token stops here, so its stored messages survive. A new
    // token makes a new identity and wipes them.
    if (state->lastIdentity == identity) {
        co_return;
    }
    std::optional<QString> failureText;
    try {
        {
            // Raising the number, clearing the flag and deleting form one step under the lock, so
            // no fetched list can be saved between them. The lock is released before identify().
            auto guard = co_await state->mutex.lock();
            ++state->identityGeneration;
            state->isIdentified = false;
            co_await state->support->deleteMessages();
        }
        state->zendesk->identify(identity);
    } catch (const coroutines::TimeoutCancelledError&) {
        // A timeout is treated as an ordinary failure and logged, while a cancellation is passed
        // on so that the job can end. This handler stands first so that a timeout is tested for
        // before the general cancellation.
        failureText = failureTextOf(std::current_exception());
    } catch (const coroutines::CancelledError&) {
        throw;
    } catch (...) {
        failureText = failureTextOf(std::current_exception());
    }
    // After a failure the flag stays false, so pollCycle fetches nothing, and lastIdentity is not
    // updated, so the failed identity is tried again if it is emitted once more.
    if (failureText) {
        // The failure's text never holds the identity (the desk is not asked to echo it).
        utils::logMessage(QStringLiteral("Zendesk identify failed: ") + *failureText, QStringLiteral("TESTING"));
        co_return;
    }
    {
        auto guard = co_await state->mutex.lock();
        state->isIdentified = true;
    }
    state->lastIdentity = std::move(identity);
    state->readiness->markReady();
}

coroutines::Task<void> SupportInitializer::checkComments(std::shared_ptr<State> state)
{
    while (true) {
        co_await state->lifecycle->suspendWhileBackground();
        // The wait comes before the poll, so the first fetch is at least 30 seconds after the
        // start or after a return to the foreground.
        co_await coroutines::delay(PollIntervalMs);
        co_await pollCycle(state);
    }
}

coroutines::Task<void> SupportInitializer::pollCycle(std::shared_ptr<State> state)
{
    qint32 generation = 0;
    {
        auto guard = co_await state->mutex.lock();
        if (!state->isIdentified) {
            co_return;
        }
        generation = state->identityGeneration;
    }
    // Fetched without the lock, so an identity change need not wait for the desk. If the number
    // was 3 before the fetch and is 4 after it, the list belongs to the earlier identity and is
    // dropped.
    QList<SupportMessage> messages = co_await fetchComments(*state->zendesk);
    // Held until the save is done, so a deletion for a new identity comes wholly before or after
    // it.
    auto guard = co_await state->mutex.lock();
    if (state->identityGeneration == generation) {
        co_await state->support->saveMessages(std::move(messages));
    }
}

} // namespace tanvex::common::support
