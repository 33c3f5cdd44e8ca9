#pragma once

#include "app/ui/account/account/model/AccountState.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::account {

// The view model of the account screen: the sections of the account, and the language switcher
// shown in its toolbar. No events.
class AccountVM : public common::presentation::StateAndEventsVM<AccountState, common::presentation::NoEvent>,
                  public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::account::AccountState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(tanvex::app::ui::account::ChangeLanguageVM* changeLanguageVM READ changeLanguageObject CONSTANT)

public:
    AccountVM(const std::function<AccountState()>& initialState,
              std::shared_ptr<common::component::ComponentContext> componentContext);

    // The language switcher of the toolbar.
    [[nodiscard]] virtual std::shared_ptr<ChangeLanguageVM> changeLanguageVM() const = 0;

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(AccountAction action) = 0;

    // For QML: a row's action as it holds it (an AccountAction value).
    Q_INVOKABLE void send(int action);
    [[nodiscard]] ChangeLanguageVM* changeLanguageObject() const { return changeLanguageVM().get(); }

    // For UI previews: the state of `info` and a language switcher that does nothing; actions do
    // nothing.
    class Preview;
};

class AccountVM::Preview final : public AccountVM {
    Q_OBJECT

public:
    Preview(std::shared_ptr<common::component::ComponentContext> componentContext, const navigation::AccountInfo& info,
            bool languagesExpanded = false);
    // A signed-in account with an e-mail address and two of three devices signed in.
    [[nodiscard]] static navigation::AccountInfo sampleInfo();

    [[nodiscard]] std::shared_ptr<ChangeLanguageVM> changeLanguageVM() const override { return m_changeLanguage; }
    void sendAction(AccountAction) override {}

private:
    std::shared_ptr<ChangeLanguageVM> m_changeLanguage;
};

} // namespace tanvex::app::ui::account
