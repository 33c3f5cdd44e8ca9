#pragma once

#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/ui/main/pop_ups/update/UpdateState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app {

// The view model of both update prompts (the forced one and the optional one), made for the
// pop-up's InAppUpdateArgs; dismissing the prompt does nothing more (onDismiss).
class UpdateVM : public common::presentation::StateVM<UpdateState>, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::UpdateState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(bool force READ isForce CONSTANT)
    Q_PROPERTY(QString supportOptionKey READ supportOptionKey CONSTANT)

public:
    UpdateVM(std::shared_ptr<common::component::ComponentContext> componentContext,
             std::shared_ptr<const navigation::InAppUpdateArgs> args);

    [[nodiscard]] const std::shared_ptr<const navigation::InAppUpdateArgs>& args() const { return m_args; }
    [[nodiscard]] bool isForce() const;
    // The forced prompt's support option: "action_copy_support_email" on macOS, "support" on the
    // other platforms, "" (no option) on a TV.
    [[nodiscard]] QString supportOptionKey() const;

    virtual void sendAction(UpdateAction action) = 0;

    Q_INVOKABLE void update() { sendAction(UpdateAction::Update); }
    Q_INVOKABLE void later() { sendAction(UpdateAction::Later); }
    // The forced prompt's support option: copies the support e-mail on macOS (decided at the
    // moment of the tap), opens support elsewhere.
    Q_INVOKABLE void supportOption();

private:
    std::shared_ptr<const navigation::InAppUpdateArgs> m_args;
};

// A prompt for previews and pictures: a regular offer, nothing happens on taps.
class UpdateVMPreview final : public UpdateVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")

public:
    explicit UpdateVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext,
                             std::shared_ptr<const navigation::InAppUpdateArgs> args = nullptr, qint32 unreadCount = 0);
    void sendAction(UpdateAction) override {}
};

} // namespace tanvex::app
