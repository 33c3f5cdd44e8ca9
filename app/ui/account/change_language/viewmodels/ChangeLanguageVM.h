#pragma once

#include "app/ui/account/change_language/model/ChangeLanguageAction.h"
#include "app/ui/account/change_language/model/ChangeLanguageState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::account {

// The language switcher, a component of the screen that shows it in its toolbar (the account
// screen, the support questionnaire). Its drawing reads `state` and sends actions.
class ChangeLanguageVM : public common::presentation::StateVM<ChangeLanguageState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::account::ChangeLanguageState state READ stateValue NOTIFY stateChanged)

public:
    ChangeLanguageVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                     const std::function<ChangeLanguageState()>& initialState);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(ChangeLanguageAction action) = 0;

    // The actions for QML.
    Q_INVOKABLE void changeLanguage(const QString& id) { sendAction(ChangeLanguageAction::ChangeLanguage{id}); }
    Q_INVOKABLE void toggleLanguage() { sendAction(ChangeLanguageAction::ToggleLanguage{}); }
    Q_INVOKABLE void closeLanguage() { sendAction(ChangeLanguageAction::CloseLanguage{}); }

    // For UI previews: shown, closed, English selected; actions do nothing.
    class Preview;
};

class ChangeLanguageVM::Preview final : public ChangeLanguageVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                     const QString& locale = QStringLiteral("en"), bool expanded = false);
    void sendAction(ChangeLanguageAction) override {}
};

} // namespace tanvex::app::ui::account
