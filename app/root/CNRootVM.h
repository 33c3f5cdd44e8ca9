#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/root/AccentMessageModel.h"
#include "app/root/ChildResolver.h"
#include "app/ui/main/pop_ups/PopUpManager.h"
#include "app/ui/menu/viewmodels/MenuVM.h"
#include "common/presentation/stackhost/StackHost.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <mutex>

namespace tanvex::common::account {
class AccountRepository;
}
namespace tanvex::common::accent {
class AccentManager;
}
namespace tanvex::common::lifecycle {
class AppLifecycle;
}
namespace tanvex::common::presentation {
class SnackBarManager;
}
namespace tanvex::common::remote_config {
class ConfigStore;
}
namespace tanvex::common::settings {
class ObservableSettings;
}
namespace tanvex::common::support {
class SupportNavigator;
class SupportRepository;
} // namespace tanvex::common::support
namespace tanvex::common::utils {
class LoadingIndicationManager;
}
namespace tanvex::common::vpn {
class VPNConnectionTracker;
}

namespace tanvex::app::root {

class CNChildResolver;

// The root view model of the shipped flavour. It owns the three navigation places of the window
// (the screen stack "DefaultChildStack", the pop-up slot "pop_up", the modal-sheet slot
// "modal_sheet"), the app's navigator over them, and, made on first use, the objects all children
// share: the support navigator, the pop-up manager, the child resolver and the side menu's view
// model. The first screen is the splash of this flavour unless "passed_cn_check" says false
// (nothing stored: the other flavour's only with white logic). Navigation is never restored.
//
// It runs the application-wide observers: a sign-out brings back the main screen alone; a remote
// sign-out shows an error snackbar for 5 s; each return of the application to the foreground
// after the first (once a cohort exists) refreshes the account; a new support message after all
// were read opens its pop-up; an Android VPN failure opens its pop-up; the pop-up manager follows
// the update offer (never the network on this platform); and back does nothing while a loading
// indication is shown (and during the first 0.5 s).
//
// For QML: the screens, the shown pop-up and modal, the menu's view model, the loading, the
// snackbar and the accent message, and whether the loading lies above the pop-ups (it started
// after the shown pop-up last changed).
class CNRootVM final : public common::presentation::BaseVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(QVariantList screens READ screens NOTIFY screensChanged)
    Q_PROPERTY(QObject* popUp READ popUpObject NOTIFY popUpChanged)
    Q_PROPERTY(bool popUpOutsideDismissable READ popUpOutsideDismissable NOTIFY popUpChanged)
    Q_PROPERTY(QObject* modal READ modalObject NOTIFY modalChanged)
    Q_PROPERTY(QObject* menuVM READ menuVMObject CONSTANT)
    Q_PROPERTY(QVariant loadingInfo READ loadingInfo NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingOnTop READ loadingOnTop NOTIFY loadingChanged)
    Q_PROPERTY(QVariant snackBar READ snackBar NOTIFY snackBarChanged)
    Q_PROPERTY(QObject* accentMessage READ accentMessageObject NOTIFY accentMessageChanged)
    Q_PROPERTY(tanvex::common::presentation::BackHandlerRef backHandler READ backHandlerRef CONSTANT)

public:
    struct Collaborators {
        std::shared_ptr<common::lifecycle::AppLifecycle> appLifecycle;
        std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider;
        std::shared_ptr<common::account::AccountRepository> accountRepository;
        std::shared_ptr<common::remote_config::ConfigStore> configStore;
        std::shared_ptr<common::support::SupportRepository> supportRepository;
        std::shared_ptr<common::settings::ObservableSettings> settings;
        std::shared_ptr<common::accent::AccentManager> accentManager;
        std::shared_ptr<common::presentation::SnackBarManager> snackBarManager;
        std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager;
        std::shared_ptr<common::vpn::VPNConnectionTracker> connectionTracker;
    };

    using ScreenStack = common::navigation::ChildStack<navigation::ScreenVMArgs>;
    using PopUpSlot = common::navigation::ChildSlot<navigation::PopUpVMArgs>;
    using ModalSlot = common::navigation::ChildSlot<navigation::ModalVMArgs>;

    CNRootVM(std::shared_ptr<common::component::ComponentContext> componentContext, Collaborators collaborators);
    ~CNRootVM() override;

    [[nodiscard]] const std::shared_ptr<navigation::TanvexNavigator>& navigator() const { return m_navigator; }
    [[nodiscard]] ScreenStack& stack() const { return *m_stack; }
    [[nodiscard]] PopUpSlot& popUp() const { return *m_popUp; }
    [[nodiscard]] ModalSlot& modalSheet() const { return *m_modalSheet; }
    [[nodiscard]] bool passedCnCheck() const { return m_passedCnCheck; }

    [[nodiscard]] std::shared_ptr<common::support::SupportNavigator> supportNavigator() const;
    [[nodiscard]] const std::shared_ptr<PopUpManager::Lazy>& popUpManager() const { return m_popUpManager; }
    [[nodiscard]] std::shared_ptr<CNChildResolver> childResolver() const;
    [[nodiscard]] std::shared_ptr<ui::menu::MenuVM> menuVM() const;
    [[nodiscard]] const std::shared_ptr<common::component::BackCallback>& backCallback() const
    {
        return m_backCallback;
    }

    [[nodiscard]] const std::shared_ptr<common::accent::AccentManager>& accentManager() const
    {
        return m_c.accentManager;
    }
    [[nodiscard]] const std::shared_ptr<common::presentation::SnackBarManager>& snackBarManager() const
    {
        return m_c.snackBarManager;
    }
    [[nodiscard]] const std::shared_ptr<common::utils::LoadingIndicationManager>& loadingIndicationManager() const
    {
        return m_c.loadingIndicationManager;
    }

    // The top screen is popped (one always stays).
    Q_INVOKABLE void onBack();
    // Empties the pop-up slot (an empty slot stays empty).
    Q_INVOKABLE void closePopUp();
    // Empties the modal-sheet slot.
    Q_INVOKABLE void closeModalSheet();
    // The sheet's hide callback: the sheet has slid out. Empties the slot and lets go of the
    // modal that left it, which this view model keeps until then so that the sheet can go on
    // drawing it while it slides out.
    Q_INVOKABLE void modalSheetHidden();
    // Hands the action to the accent manager, then hides the bubble (in this view model's work).
    void handleAccentMessageAction(common::accent::AccentMessageAction action);
    Q_INVOKABLE void affiliateSupport() { handleAccentMessageAction(common::accent::AffiliateSupport{}); }
    // Removes the bubble.
    Q_INVOKABLE void hideAccentMessage();

    // For QML.
    [[nodiscard]] QVariantList screens() const;
    [[nodiscard]] QObject* popUpObject() const;
    [[nodiscard]] bool popUpOutsideDismissable() const;
    [[nodiscard]] QObject* modalObject() const;
    [[nodiscard]] QObject* menuVMObject() const { return menuVM().get(); }
    [[nodiscard]] QVariant loadingInfo() const;
    // A loading is shown and started strictly after the shown pop-up last changed.
    [[nodiscard]] bool loadingOnTop() const;
    [[nodiscard]] QVariant snackBar() const;
    [[nodiscard]] QObject* accentMessageObject() const { return m_accentMessage.get(); }
    [[nodiscard]] common::presentation::BackHandlerRef backHandlerRef() const
    {
        return common::presentation::BackHandlerRef(backHandler());
    }
    // The monotonic time the shown pop-up last changed (the change mark of the layering rule).
    [[nodiscard]] qint64 popUpChangeMark() const { return m_popUpMark; }

Q_SIGNALS:
    void screensChanged();
    void popUpChanged();
    void modalChanged();
    void loadingChanged();
    void snackBarChanged();
    void accentMessageChanged();

private:
    [[nodiscard]] std::shared_ptr<ui::menu::MenuController::Lazy> menuControllerLazy() const;
    void observeForQml();
    void observeLogOutStatus();
    void observeRemoteLogouts();
    void setUpAccountRefreshing();
    void observeNewSupportMessages();
    void observeVPNAlwaysOnErrors();
    void startPopUpManager();
    void startBackGuard();
    void registerInstances();

    Collaborators m_c;
    // Held by what outlives a call into this view model and must know whether it is still there.
    std::shared_ptr<const CNRootVM* const> m_self = std::make_shared<const CNRootVM* const>(this);
    std::shared_ptr<common::navigation::SimpleStackNavigation<navigation::ScreenVMArgs>> m_stackNavigation;
    bool m_passedCnCheck = true;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<navigation::PopUpVMArgs>> m_popUpNavigation;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<navigation::ModalVMArgs>> m_modalNavigation;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;

    mutable std::mutex m_lazyLock;
    mutable std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<PopUpManager::Lazy> m_popUpManager;
    mutable std::shared_ptr<CNChildResolver> m_childResolver;
    mutable std::shared_ptr<ui::menu::MenuVM> m_menuVM;

    std::unique_ptr<PopUpSlot> m_popUp;
    std::unique_ptr<ModalSlot> m_modalSheet;
    std::unique_ptr<ScreenStack> m_stack;
    std::shared_ptr<common::component::BackCallback> m_backCallback;

    // The modal in the slot, and the one that left it while its sheet slides out.
    std::shared_ptr<QObject> m_currentModal;
    std::shared_ptr<QObject> m_leavingModal;
    QObject* m_shownPopUp = nullptr;
    qint64 m_popUpMark = 0;
    std::shared_ptr<AccentMessageModel> m_accentMessage;
};

} // namespace tanvex::app::root
