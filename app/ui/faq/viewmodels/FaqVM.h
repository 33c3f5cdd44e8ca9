#pragma once

#include "app/ui/faq/model/FaqState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tanvex::app::ui::faq {

// The view model of the FAQ screen: the questions, and the one entry for the answers' buttons.
// No events.
class FaqVM : public common::presentation::StateAndEventsVM<FaqState, common::presentation::NoEvent>,
              public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::faq::FaqState state READ stateValue NOTIFY stateChanged)

public:
    FaqVM(const std::function<FaqState()>& initialState,
          std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is carried out in the view model's scope.
    virtual void sendAction(FaqAction action) = 0;

    // For QML: a button's action as it holds it (a FaqAction value).
    Q_INVOKABLE void send(int action) { sendAction(static_cast<FaqAction>(action)); }

    class Preview;
};

// For previews and pictures: the questions as the desktop shows them, quoting a sample address;
// its actions and its back button do nothing.
class FaqVM::Preview final : public FaqVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext = nullptr,
                     const QString& email = QStringLiteral("support@example.com"));
    void sendAction(FaqAction) override {}
};

} // namespace tanvex::app::ui::faq
