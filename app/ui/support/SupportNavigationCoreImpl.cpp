/*
 * Forwards two requests of the support navigator to the app's navigator: one shows the shared
 * pop-up arguments, the other pushes newly made questionnaire arguments.
 */
#include "app/ui/support/SupportNavigationCoreImpl.h"

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"

namespace tanvex::app::ui::support {

void SupportNavigationCoreImpl::openCantGoToSupportPopUp()
{
    m_navigator->showPopUp(navigation::CantGoToSupportArgs::instance());
}

void SupportNavigationCoreImpl::openQuestionnaire(const common::questionnaire::SupportQuestionRequest& request,
                                                  const QString& locale)
{
    // The arguments take the locale first, the reverse of this method's order.
    m_navigator->push(std::make_shared<const navigation::SupportQuestionnaireArgs>(locale, request, true));
}

} // namespace tanvex::app::ui::support
