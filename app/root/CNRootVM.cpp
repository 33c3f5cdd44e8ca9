/*
 * Wires the root view model together and runs its observers. A navigation request goes from the
 * navigator to a navigation source, the stack or slot on that source asks the child resolver for a
 * view model, and the changed state is collected here and announced to QML by a signal. Other
 * observers turn account, support, VPN and loading changes into navigation, snackbars or a blocked
 * back action. The shared objects come from the registry on first use and are given the navigator,
 * so the navigator must be made before them and outlive the children.
 */
#include "app/root/CNRootVM.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/root/CNChildResolver.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/di/Registry.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/Platform.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "common/presentation/navigation/NavigationKeys.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::app::root {

namespace {

using common::coroutines::Task;
using common::di::Parameters;

// Both snackbars of observeRemoteLogouts use this duration.
constexpr qint64 kRemoteLogoutSnackBarMs = 5000;

// Keeps an object that is not a retained instance itself in an instance keeper.
template <class T>
class Kept final : public common::component::InstanceKeeper::Instance {
public:
    explicit Kept(std::shared_ptr<T> value) : value(std::move(value)) {}
    std::shared_ptr<T> value;
};

// "RemoteActionNavigator", "PopUpManager": the instance-keeper keys of the classes.
const QString& remoteActionNavigatorKey()
{
    static const QString key = QStringLiteral("RemoteActionNavigator");
    return key;
}
const QString& popUpManagerKey()
{
    static const QString key = QStringLiteral("PopUpManager");
    return key;
}

} // namespace

// The order of the steps is binding. Creating the stack already resolves the first screen, so the
// navigator, the pop-up holder and both slots have to exist by then, and the observers further
// down read all three places.
CNRootVM::CNRootVM(std::shared_ptr<common::component::ComponentContext> context, Collaborators collaborators)
    : BaseVM(std::move(context)), m_c(std::move(collaborators))
{
    // 2-4: the navigation sources, and the first screen's choice.
    m_stackNavigation = std::make_shared<common::navigation::SimpleStackNavigation<navigation::ScreenVMArgs>>();
    // A stored value wins whatever the identity says. With nothing stored the result is the
    // opposite of hasWhiteLogic(): white logic gives false, no white logic gives true.
    m_passedCnCheck = m_c.settings->getBooleanOrNull(common::remote_config::ConfigKeys::PassedCNCheck().key())
                          .value_or(!common::utils::identity().hasWhiteLogic());
    m_popUpNavigation = std::make_shared<common::navigation::SimpleSlotNavigation<navigation::PopUpVMArgs>>();
    m_modalNavigation = std::make_shared<common::navigation::SimpleSlotNavigation<navigation::ModalVMArgs>>();

    // 5: the navigator, whose places are read on first use (they need the child resolver, which
    // needs the navigator).
    m_navigator = std::make_shared<navigation::TanvexNavigator>([this] { return m_stack.get(); },
                                                                [this] { return m_modalSheet.get(); },
                                                                [this] { return m_popUp.get(); }, m_stackNavigation,
                                                                m_modalNavigation, m_popUpNavigation);

    // 6: the pop-up manager on first use of its holder's value.
    m_popUpManager = std::make_shared<PopUpManager::Lazy>([this] {
        // The lambda reads members through this. startPopUpManager asks for the value inside the
        // constructor, so the manager is made while the view model certainly exists.
        Parameters p;
        p.add<navigation::TanvexNavigator>(m_navigator);
        p.add<common::support::SupportNavigator>(supportNavigator());
        p.add<ui::menu::MenuController::Lazy>(menuControllerLazy());
        return common::app::koin().get<PopUpManager>(p);
    });

    // 7-9: the places; the stack makes its first screen now.
    auto resolver = childResolver();
    // Each of the three factories captures the resolver by shared pointer and not this view model,
    // so resolving a child does not go through the members here.
    m_popUp = std::make_unique<PopUpSlot>(componentContext(), m_popUpNavigation, common::navigation::popUpSlotKey(),
                                          [resolver](const auto& config, auto context) {
                                              return resolver->resolvePopUp(config, std::move(context));
                                          });
    m_modalSheet =
        std::make_unique<ModalSlot>(componentContext(), m_modalNavigation, common::navigation::modalSlotKey(),
                                    [resolver](const auto& config, auto context) {
                                        return resolver->resolveModal(config, std::move(context));
                                    });
    // m_stack is assigned only after the first screen has been made, so the navigator's stack
    // lambda returns null until then. A splash view model must not count on the stack during its
    // own construction.
    m_stack = std::make_unique<ScreenStack>(componentContext(), m_stackNavigation, common::navigation::screenStackKey(),
                                            ScreenStack::Configs{navigation::initialSplash(m_passedCnCheck, true)},
                                            [resolver](const auto& config, auto context) {
                                                return resolver->resolveScreen(config, std::move(context));
                                            });

    // 11-13: the back guard's callback, the app's life cycle and the callback's registration.
    m_backCallback =
        std::make_shared<common::component::BackCallback>([] {}, true, common::component::BackCallback::PriorityMax);
    m_c.appLifecycle->provide(lifecycle());
    // The callback starts enabled with an empty handler at the highest priority, so back is
    // swallowed from here until startBackGuard first sets it from the loading state.
    backHandler()->registerCallback(m_backCallback);

    // Has to follow the creation of the slots, because it reads the shown pop-up at once and not
    // only in its collectors.
    observeForQml();
    // 14-21.
    observeLogOutStatus();
    observeRemoteLogouts();
    setUpAccountRefreshing();
    if (!common::utils::identity().isTv()) {
        observeNewSupportMessages();
    }
    observeVPNAlwaysOnErrors();
    startPopUpManager();
    startBackGuard();
    registerInstances();
}

CNRootVM::~CNRootVM()
{
    // Goes first so that the weak pointers given out by menuControllerLazy() expire. A child that
    // asks for the menu while it is being torn down then gets null and does not create a menu view
    // model on a dying root.
    m_self.reset();
    // The stack's and slots' children go while the navigator they may use still exists.
    m_stack.reset();
    // Both pointers are shared owners of a modal. Without these resets a modal would outlive the
    // reset of its slot below and remain until the members are destroyed.
    m_leavingModal.reset();
    m_currentModal.reset();
    m_modalSheet.reset();
    m_popUp.reset();
}

std::shared_ptr<common::support::SupportNavigator> CNRootVM::supportNavigator() const
{
    // The lock covers only the check and the store, not the creation in the registry. The mutex is
    // not recursive, and making one shared object may ask for another one guarded by the same
    // mutex.
    std::unique_lock lock(m_lazyLock);
    if (!m_supportNavigator) {
        lock.unlock();
        auto made = common::app::koin().get<common::support::SupportNavigator>(
            Parameters::of<navigation::TanvexNavigator>(m_navigator));
        lock.lock();
        // Checked again because another thread may have stored its object meanwhile. If A and B
        // both find null and A stores first, B drops its own object here and returns A's, so all
        // callers share one.
        if (!m_supportNavigator) {
            m_supportNavigator = std::move(made);
        }
    }
    return m_supportNavigator;
}

std::shared_ptr<CNChildResolver> CNRootVM::childResolver() const
{
    std::unique_lock lock(m_lazyLock);
    if (!m_childResolver) {
        // Must be released before supportNavigator() below, which takes the same mutex; holding it
        // here would deadlock this thread.
        lock.unlock();
        Parameters p;
        p.add<navigation::TanvexNavigator>(m_navigator);
        p.add<common::support::SupportNavigator>(supportNavigator());
        // The resolver gets only a lazy handle to the menu, so making the resolver does not make
        // the menu's view model.
        p.add<ui::menu::MenuController::Lazy>(menuControllerLazy());
        auto made = common::app::koin().get<CNChildResolver>(p);
        lock.lock();
        if (!m_childResolver) {
            m_childResolver = std::move(made);
        }
    }
    return m_childResolver;
}

// Follows the same check, create and check again pattern as the two getters above. The constant
// QML property menuVM reads through here, so its first read can create the view model, and every
// later read has to return the same object.
std::shared_ptr<ui::menu::MenuVM> CNRootVM::menuVM() const
{
    std::unique_lock lock(m_lazyLock);
    if (!m_menuVM) {
        lock.unlock();
        Parameters p;
        p.add<common::component::ComponentContext>(
            common::component::childContext(*componentContext(), QStringLiteral("menu")));
        p.add<navigation::TanvexNavigator>(m_navigator);
        auto made = common::app::koin().get<ui::menu::MenuVM>(p);
        lock.lock();
        if (!m_menuVM) {
            m_menuVM = std::move(made);
        }
    }
    return m_menuVM;
}

std::shared_ptr<ui::menu::MenuController::Lazy> CNRootVM::menuControllerLazy() const
{
    // Reads the menu's view model only when it is used (and never once this view model is gone).
    return std::make_shared<ui::menu::MenuController::Lazy>(
        [self = std::weak_ptr<const CNRootVM* const>(m_self)]() -> std::shared_ptr<ui::menu::MenuController> {
            // m_self holds nothing but the this pointer, so locking it tells whether the
            // destructor has begun without owning the view model. Children can therefore keep this
            // handle without forming an ownership cycle with the root.
            const auto alive = self.lock();
            return alive ? (*alive)->menuVM() : nullptr;
        });
}

// --- actions ---

void CNRootVM::onBack()
{
    m_navigator->onBack();
}

void CNRootVM::closePopUp()
{
    m_popUpNavigation->dismiss();
}

void CNRootVM::closeModalSheet()
{
    m_modalNavigation->dismiss();
}

void CNRootVM::modalSheetHidden()
{
    closeModalSheet();
    // Works whether the modal collector runs inside the dismissal or later. If it has already run,
    // it moved the modal to m_leavingModal, which the last line releases. If it runs later, it
    // finds m_currentModal empty and keeps nothing back. When the slot still holds a child,
    // m_currentModal stays so that this child remains owned.
    if (!m_modalSheet->current().child) {
        m_currentModal.reset();
    }
    m_leavingModal.reset();
}

void CNRootVM::handleAccentMessageAction(common::accent::AccentMessageAction action)
{
    // The task captures the manager and the action by value and touches no member. The action is
    // sent before the message is hidden.
    viewModelScope().launch([manager = m_c.accentManager, action]() -> Task<void> {
        manager->sendAction(action);
        manager->hide();
        co_return;
    });
}

void CNRootVM::hideAccentMessage()
{
    m_c.accentManager->hide();
}

// --- for QML ---

QVariantList CNRootVM::screens() const
{
    QVariantList out;
    // The variants carry raw pointers that the stack keeps alive, so a list must not be used
    // beyond the next screensChanged.
    for (const auto& item : m_stack->current().items) {
        out.append(QVariant::fromValue(item.instance.get()));
    }
    return out;
}

QObject* CNRootVM::popUpObject() const
{
    const auto& child = m_popUp->current().child;
    return child ? child->instance.get() : nullptr;
}

bool CNRootVM::popUpOutsideDismissable() const
{
    const auto& child = m_popUp->current().child;
    // An empty slot answers true.
    return child ? child->configuration->outsideDismissable() : true;
}

QObject* CNRootVM::modalObject() const
{
    const auto& child = m_modalSheet->current().child;
    return child ? child->instance.get() : nullptr;
}

QVariant CNRootVM::loadingInfo() const
{
    const auto& info = m_c.loadingIndicationManager->loadingInfo().value();
    // An invalid QVariant reaches QML as undefined, which stands for no loading; snackBar()
    // answers the same way for no message.
    return info ? QVariant::fromValue(*info) : QVariant();
}

bool CNRootVM::loadingOnTop() const
{
    const auto& info = m_c.loadingIndicationManager->loadingInfo().value();
    // With the mark at 10000, a loading started at 10000 gives false and one started at 10001
    // gives true. If the pop-up then changes at 12000, the same loading falls below it, since
    // 10001 - 12000 is negative. The comparison needs startedAt to come from the same monotonic
    // clock as the mark.
    return info && info->startedAt - m_popUpMark > 0;
}

QVariant CNRootVM::snackBar() const
{
    const auto& message = m_c.snackBarManager->message().value();
    return message ? QVariant::fromValue(*message) : QVariant();
}

void CNRootVM::observeForQml()
{
    // The shown pop-up and the mark are set before the collectors start, so an emission that
    // merely repeats the current pop-up finds no difference and leaves the mark alone.
    m_shownPopUp = popUpObject();
    m_popUpMark = common::coroutines::clock().monotonicMs();
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_stack->value().asFlow().collect([this](const auto&) { Q_EMIT screensChanged(); });
    });
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_popUp->value().asFlow().collect([this](const auto&) {
            QObject* shown = popUpObject();
            // Compares the instance, not the slot's state: a new state with the same pop-up still
            // emits popUpChanged but does not move the mark, so a loading above it stays above.
            if (shown != m_shownPopUp) {
                // A different pop-up, or none: the change mark is taken again.
                m_shownPopUp = shown;
                m_popUpMark = common::coroutines::clock().monotonicMs();
                // loadingOnTop is computed from the mark, so it has to be announced even though
                // the loading itself did not change.
                Q_EMIT loadingChanged();
            }
            Q_EMIT popUpChanged();
        });
    });
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_modalSheet->value().asFlow().collect([this](const auto& state) {
            std::shared_ptr<QObject> next = state.child ? state.child->instance : nullptr;
            // When modal A leaves, next is null and A moves to m_leavingModal, which keeps it
            // alive although modalObject() already returns null. A second empty state finds
            // m_currentModal null and leaves A in place. If B arrives before A's sheet is hidden,
            // the branch below lets A go and B becomes the current modal.
            if (!next && m_currentModal) {
                m_leavingModal = m_currentModal; // until its sheet has slid out
            } else if (next) {
                m_leavingModal.reset(); // the sheet shows the new one at once
            }
            m_currentModal = std::move(next);
            Q_EMIT modalChanged();
        });
    });
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_c.loadingIndicationManager->loadingInfo().asFlow().collect(
            [this](const auto&) { Q_EMIT loadingChanged(); });
    });
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_c.snackBarManager->message().asFlow().collect([this](const auto&) { Q_EMIT snackBarChanged(); });
    });
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_c.accentManager->message().asFlow().collect(
            [this](const std::optional<common::accent::AccentMessageItem>& item) {
                // Each message gets a model object of its own, made before the earlier one is
                // released, so QML sees a different pointer even for equal content. No message
                // gives null.
                m_accentMessage = item ? std::make_shared<AccentMessageModel>(*item) : nullptr;
                Q_EMIT accentMessageChanged();
            });
    });
}

// --- observers ---

void CNRootVM::observeLogOutStatus()
{
    viewModelScope().launch([this]() -> Task<void> {
        // The account is reduced to signed out or not, so a changed account that is still signed
        // in passes nothing on.
        auto signedOut = common::coroutines::distinctUntilChanged(
            common::coroutines::map(m_c.accountRepository->account()->flow(),
                                    [](const common::account::AccountModelPtr& a) { return a == nullptr; }));
        std::optional<bool> previous;
        co_await signedOut.collect([this, &previous](bool current) -> Task<void> {
            // Only a step from signed in to signed out counts. A start without an account delivers
            // true while previous is empty and does nothing; false followed by true brings the
            // main screen.
            const bool wasSignedIn = previous.has_value() && !*previous;
            // Stored before the early return, so that the signed-in values which cause no
            // navigation are remembered too.
            previous = current;
            if (!current || !wasSignedIn) {
                co_return;
            }
            // Signed out: the main screen alone (an equal entry keeps its screen).
            navigation::ScreenConfig main = co_await m_c.mainArgsProvider->get();
            // Without main arguments the stack stays as it is.
            if (main) {
                m_navigator->bringToFrontOrPush<navigation::ScreenVMArgs>(main);
            }
        });
    });
}

void CNRootVM::observeRemoteLogouts()
{
    // An account the start found without its secrets (they are in a keyring that does not
    // answer, or gone) is told once its start-up fetch is done, whenever the root came.
    common::app::applicationScope().launch(
        [accounts = m_c.accountRepository, snackBars = m_c.snackBarManager]() -> Task<void> {
            // The notice is read once, after the wait; reading it earlier could miss an account
            // whose fetch is still running. An empty notice shows nothing.
            co_await accounts->awaitUserFetching();
            if (const auto notice = accounts->secretsNotice()) {
                snackBars->showMessage(common::presentation::SnackBarInfo::error(
                    notice->full, std::chrono::milliseconds(kRemoteLogoutSnackBarMs)));
            }
        });
    // Like the task above, this one runs in the application's scope and can outlive the root, so
    // it captures its collaborators and must not capture this.
    common::app::applicationScope().launch([messages = m_c.accountRepository->remoteLogouts(),
                                            snackBars = m_c.snackBarManager]() -> Task<void> {
        // The message is shown in the onEachVM step; the empty collector at the end only keeps the
        // flow running.
        co_await common::presentation::onEachVM(messages.asFlow(), [snackBars](const common::text::TextData& message) {
            snackBars->showMessage(
                common::presentation::SnackBarInfo::error(message, std::chrono::milliseconds(kRemoteLogoutSnackBarMs)));
        }).collect([](const common::text::TextData&) {});
    });
}

void CNRootVM::setUpAccountRefreshing()
{
    common::app::applicationScope().launch([lifecycle = m_c.appLifecycle, configs = m_c.configStore,
                                            accounts = m_c.accountRepository]() -> Task<void> {
        // The steps run strictly in turn: the half-second delay, the wait for a cohort, and only
        // then the collection of life cycle events.
        co_await common::coroutines::delay(500);
        co_await common::coroutines::first(
            common::coroutines::filter(configs->mainCohort()->flow(),
                                       [](const auto& cohort) { return cohort.has_value(); }));
        // The filter comes before the drop, so the first Start received is skipped and not simply
        // the first event. Start, some other event and Start again give one refresh, for the
        // second Start.
        auto starts =
            common::coroutines::drop(common::coroutines::filter(lifecycle->events().asFlow(),
                                                                [](common::lifecycle::AppLifecycleEvent e) {
                                                                    return e ==
                                                                           common::lifecycle::AppLifecycleEvent::Start;
                                                                }),
                                     1);
        co_await starts.collect([accounts](common::lifecycle::AppLifecycleEvent) -> Task<void> {
            (void)co_await accounts->refreshAccount();
        });
    });
}

void CNRootVM::observeNewSupportMessages()
{
    viewModelScope().launch([this]() -> Task<void> {
        std::optional<common::support::SupportMessageResult> previous;
        co_await m_c.supportRepository->lastUnreadSupportMessage().collect(
            [this, &previous](common::support::SupportMessageResult current) {
                // Needs an earlier result in which all was read. A message already unread at the
                // first result opens nothing, all read followed by a message opens the pop-up, and
                // a further message while that one is unread does not open it again.
                if (previous && previous->isAllRead() && current.message() != nullptr) {
                    m_navigator->showPopUp(navigation::SupportNewMessageArgs::instance());
                }
                // Moved only after the test, which still needs both results.
                previous = std::move(current);
            });
    });
}

void CNRootVM::observeVPNAlwaysOnErrors()
{
    viewModelScope().launch([this]() -> Task<void> {
        // Session events that repeat a cause are dropped, so one failure opens one pop-up. Once
        // the cause has cleared or changed, the same failure counts again: denied, denied, none,
        // denied gives two.
        auto causes = common::coroutines::distinctUntilChanged(
            common::coroutines::map(m_c.connectionTracker->sessionEvents().asFlow(),
                                    [](const common::vpn::SessionInfo& s) { return s.failureCause(); }));
        co_await causes.collect([this](const std::optional<common::vpn::VPNErrorType>& cause) {
            // An empty cause equals neither value and opens nothing. PermissionDenied counts only
            // on Android, whereas the second cause is taken without a platform check.
            if (cause == common::vpn::VPNErrorType::PermissionDenied &&
                common::utils::platform() == common::utils::Platform::Android) {
                m_navigator->showPopUp(navigation::PermissionDeniedArgs::instance());
            } else if (cause == common::vpn::VPNErrorType::AndroidAlwaysOnFailure) {
                m_navigator->showPopUp(navigation::VPNAlwaysOnLockVPNArgs::instance());
            }
        });
    });
}

void CNRootVM::startPopUpManager()
{
    // Reading the value makes the manager if nothing has used the holder yet. That needs the
    // navigator, and the places behind it should exist before the manager starts to observe.
    const auto& manager = m_popUpManager->value();
    manager->observeInAppUpdate();
    // Never on Apple platforms (the manager also leaves it once its check has ended).
    if (!common::utils::isApple(common::utils::platform())) {
        manager->observeNetworkConnection();
    }
}

void CNRootVM::startBackGuard()
{
    viewModelScope().launch([this]() -> Task<void> {
        co_await common::presentation::onEachVM(m_c.loadingIndicationManager->loadingInfo().asFlow(),
                                                [this](const std::optional<common::text::LoadingInfo>& info) {
                                                    // While a loading is shown the enabled callback
                                                    // takes back and its empty handler does nothing.
                                                    // Once the loading is gone the callback is disabled,
                                                    // and back can reach the callbacks of lower
                                                    // priority.
                                                    m_backCallback->setEnabled(info.has_value());
                                                })
            .collect([](const std::optional<common::text::LoadingInfo>&) {});
    });
}

void CNRootVM::registerInstances()
{
    auto keeper = instanceKeeper();
    (void)keeper->remove(remoteActionNavigatorKey());
    // A manager left under this key by an earlier root is ended by hand before the new one takes
    // its place. The RemoteActionNavigator entry is merely dropped, since Kept adds no clean-up of
    // its own.
    if (auto earlier = keeper->remove(popUpManagerKey())) {
        earlier->onDestroy();
    }
    Parameters p;
    p.add<navigation::TanvexNavigator>(m_navigator);
    p.add<common::support::SupportNavigator>(supportNavigator());
    p.add<ui::menu::MenuController::Lazy>(menuControllerLazy());
    // The navigator of remote actions is wrapped in Kept because the keeper takes instances only;
    // the pop-up manager goes in directly.
    keeper->put(remoteActionNavigatorKey(), std::make_shared<Kept<navigation::RemoteActionNavigator>>(
                                                common::app::koin().get<navigation::RemoteActionNavigator>(p)));
    // The same manager that startPopUpManager has set observing, so the keeper and m_popUpManager
    // share one object.
    keeper->put(popUpManagerKey(), m_popUpManager->value());
}

} // namespace tanvex::app::root
