/*
 * Hands the FAQ's initial state and component context to the base view model, and offers a preview
 * variant that needs none of the real services.
 */
#include "app/ui/faq/viewmodels/FaqVM.h"

namespace tanvex::app::ui::faq {

FaqVM::FaqVM(const std::function<FaqState()>& initialState,
             std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

// A missing context is replaced by a stub, so the base is given one either way.
FaqVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext, const QString& email)
    : FaqVM(
          [email] {
              return buildFaqState(email, common::presentation::Callback([] {}), common::utils::Platform::MacOS);
          },
          componentContext ? std::move(componentContext) : common::component::contextStub())
{
}

} // namespace tanvex::app::ui::faq
