/*
 * Gives the pop-up's actions their text names and carries the starting address from the preview
 * through the base view model into StateAndEventsVM.
 */
#include "app/ui/menu/email_support/EmailSupportVM.h"

namespace tanvex::app::ui::menu {

QString toString(EmailSupportAction action)
{
    switch (action) {
    case EmailSupportAction::OpenEmail: return QStringLiteral("OpenEmail");
    case EmailSupportAction::Copy: return QStringLiteral("Copy");
    case EmailSupportAction::Close: return QStringLiteral("Close");
    }
    // Reached only by a value outside the three enumerators; the result is then a null string.
    return {};
}

// The factory lambda owns its copy of initial, so it does not depend on this constructor's
// parameter staying alive.
EmailSupportVM::EmailSupportVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                               EmailSupportState initial)
    : StateAndEventsVM([initial] { return initial; }, std::move(componentContext))
{
}

EmailSupportVMPreview::EmailSupportVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext,
                                             QString address)
    : EmailSupportVM(std::move(componentContext), EmailSupportState{std::move(address)})
{
}

} // namespace tanvex::app::ui::menu
