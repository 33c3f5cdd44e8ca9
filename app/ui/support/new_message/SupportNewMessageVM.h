#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/support/new_message/SupportNewMessageAction.h"
#include "common/core/app/App.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::support {

// The pop-up that says the support team has answered: one button that opens support, and a
// close control. It has no state; QML sends its actions by kind.
class SupportNewMessageVM : public common::presentation::BaseVM, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")

public:
    enum Action { OpenSupport, Close };
    Q_ENUM(Action)

    class Preview;

    using BaseVM::BaseVM;

    // Returns at once; the action's work runs on.
    virtual void sendAction(SupportNewMessageAction action) = 0;
    Q_INVOKABLE void send(Action action);
};

// The design-time model: actions do nothing.
class SupportNewMessageVM::Preview final : public SupportNewMessageVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext);
    void sendAction(SupportNewMessageAction) override {}
};

// Close dismisses the pop-up (when it is the one shown); OpenSupport dismisses it and then opens
// support. The opening runs in `supportScope` (the application scope), not in the view model's,
// which ends with the dismissal while the support navigator may still wait for the desk.
class SupportNewMessageVMImpl final : public SupportNewMessageVM {
    Q_OBJECT

public:
    SupportNewMessageVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                            std::shared_ptr<navigation::TanvexNavigator> navigator,
                            std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                            common::coroutines::CoroutineScope supportScope = common::app::applicationScope());

    void sendAction(SupportNewMessageAction action) override;

private:
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    common::coroutines::CoroutineScope m_supportScope;
};

} // namespace tanvex::app::ui::support
