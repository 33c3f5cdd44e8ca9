#pragma once

#include "app/ui/menu/email_support/EmailSupportState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::menu {

// The view model of the e-mail support pop-up: the address never changes; closing it from
// outside does nothing more (onDismiss).
class EmailSupportVM : public common::presentation::StateAndEventsVM<EmailSupportState, common::presentation::NoEvent>,
                       public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::menu::EmailSupportState state READ stateValue NOTIFY stateChanged)

public:
    EmailSupportVM(std::shared_ptr<common::component::ComponentContext> componentContext, EmailSupportState initial);

    virtual void sendAction(EmailSupportAction action) = 0;

    Q_INVOKABLE void openEmail() { sendAction(EmailSupportAction::OpenEmail); }
    Q_INVOKABLE void copy() { sendAction(EmailSupportAction::Copy); }
    Q_INVOKABLE void close() { sendAction(EmailSupportAction::Close); }
};

// A pop-up for previews and pictures: a sample address, nothing happens on taps.
class EmailSupportVMPreview final : public EmailSupportVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")

public:
    explicit EmailSupportVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext,
                                   QString address = QStringLiteral("support@tanvex.example"));
    void sendAction(EmailSupportAction) override {}
};

} // namespace tanvex::app::ui::menu
