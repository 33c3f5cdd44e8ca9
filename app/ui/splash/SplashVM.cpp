/*
 * Turns the outcome of the initial set-up into the first real screen stack. The constructor
 * launches run, which waits one event loop turn, awaits chosenScreens for the list and hands it to
 * the navigator in a single navigate call. An empty list and an exception share one fallback, the
 * configuration from the main args provider. Cancellation takes neither path and ends the run
 * without navigating.
 */
#include "app/ui/splash/SplashVM.h"

#include "app/navigation/screen/args/RemoteArgs.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"

#include <QLoggingCategory>

namespace tanvex::app::ui::splash {

namespace {
Q_LOGGING_CATEGORY(lcSplash, "tanvex.splash")

using common::coroutines::Task;
using navigation::ScreenConfig;

bool sameScreen(const ScreenConfig& a, const ScreenConfig& b)
{
    return common::navigation::sameConfig<navigation::ScreenVMArgs>(a, b);
}
} // namespace

SplashVM::SplashVM(std::shared_ptr<const navigation::SplashArgs> args,
                   std::shared_ptr<common::component::ComponentContext> componentContext,
                   std::shared_ptr<common::presentation::InitialSetup> initialSetup,
                   std::shared_ptr<navigation::TanvexNavigator> navigator,
                   std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator,
                   std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider)
    : BaseVM(std::move(componentContext)),
      m_args(std::move(args)),
      m_initialSetup(std::move(initialSetup)),
      m_navigator(std::move(navigator)),
      m_remoteActionNavigator(std::move(remoteActionNavigator)),
      m_mainArgsProvider(std::move(mainArgsProvider))
{
    // The lambda passes this as a parameter, which the coroutine frame copies, so run does not
    // depend on the lambda object staying alive after launch.
    viewModelScope().launch([this]() { return run(this); });
}

bool SplashVM::isOtherFlavour() const
{
    return dynamic_cast<const navigation::WWSplashArgs*>(m_args.get()) != nullptr;
}

Task<std::vector<ScreenConfig>> SplashVM::chosenScreens()
{
    // The entries are kept in a local because the loop below suspends while it still holds
    // pointers into them.
    const std::vector<common::presentation::ScreenConfiguration> entries = co_await m_initialSetup->setUp();
    std::vector<ScreenConfig> stack;
    const auto append = [&stack](ScreenConfig config) {
        if (!config) {
            return;
        }
        for (const auto& present : stack) {
            if (sameScreen(present, config)) {
                return;
            }
        }
        stack.push_back(std::move(config));
    };
    for (const auto& entry : entries) {
        if (const auto* screen = entry.as<ScreenConfig>()) {
            append(*screen);
        } else if (const auto* remote = entry.as<navigation::RemoteArgs>()) {
            // An exception here drops the screens gathered so far as well, since run then falls
            // back to the main screen alone.
            append(co_await m_remoteActionNavigator->resolveArgs(remote->args));
        }
        // Anything else (nothing, a value of another kind) is skipped.
    }
    co_return stack;
}

Task<void> SplashVM::run(SplashVM* self)
{
    // The stack that made this view model is complete (and listens) only once its constructor
    // has returned.
    co_await common::coroutines::nextEventLoopTurn();
    std::vector<ScreenConfig> stack;
    try {
        stack = co_await self->chosenScreens();
        if (stack.empty()) {
            // Throwing sends an empty choice down the same reported path as a failed set-up.
            throw std::logic_error("The initial set-up chose no screen");
        }
    } catch (const common::coroutines::CancelledError&) {
        // This handler must stand before the catch-all, or a cancelled run would be reported and
        // go on to open the main screen.
        throw;
    } catch (...) {
        common::app::reportNonFatal(std::current_exception());
        qCWarning(lcSplash) << "The initial set-up failed; the main screen opens instead";
        stack.clear();
    }
    // The fallback sits outside the handler because C++ does not allow co_await inside a catch
    // block.
    if (stack.empty()) {
        // A main screen that cannot be built either leaves the splash on screen (reported).
        ScreenConfig main = co_await self->m_mainArgsProvider->get();
        if (!main) {
            throw std::logic_error("The main screen's configuration is missing");
        }
        stack.push_back(std::move(main));
    }
    // The current stack passed to the lambda is ignored, so the splash goes with it.
    self->m_navigator->navigate([stack](const auto&) { return stack; }, {});
}

} // namespace tanvex::app::ui::splash
