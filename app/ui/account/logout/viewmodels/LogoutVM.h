#pragma once

#include "app/ui/account/logout/model/LogoutAction.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::account {

// The view model of the sign-out pop-up. It has no state: the pop-up's drawing is fixed.
class LogoutVM : public common::presentation::BaseVM, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")

public:
    using BaseVM::BaseVM;

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(LogoutAction action) = 0;

    // The actions for QML.
    Q_INVOKABLE void cancel() { sendAction(LogoutAction::Cancel); }
    Q_INVOKABLE void confirm() { sendAction(LogoutAction::Confirm); }

    // For UI previews: actions do nothing.
    class Preview;
};

class LogoutVM::Preview final : public LogoutVM {
    Q_OBJECT

public:
    using LogoutVM::LogoutVM;
    void sendAction(LogoutAction) override {}
};

} // namespace tanvex::app::ui::account
