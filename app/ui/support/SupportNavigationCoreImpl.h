#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"

#include <memory>

namespace tanvex::app::ui::support {

// The app's support screens for the support navigator: the questionnaire's first level (with
// the language switch) and the pop-up that asks the user to wait before contacting support.
// Stateless; the navigator outlives it.
class SupportNavigationCoreImpl final : public common::support::SupportNavigatorCore {
public:
    explicit SupportNavigationCoreImpl(std::shared_ptr<navigation::TanvexNavigator> navigator)
        : m_navigator(std::move(navigator))
    {
    }

    // Shown unless a pop-up of higher priority is.
    void openCantGoToSupportPopUp() override;
    // Pushes the questionnaire at `request` (its depth unchanged) in `locale`.
    void openQuestionnaire(const common::questionnaire::SupportQuestionRequest& request,
                           const QString& locale) override;

private:
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
};

} // namespace tanvex::app::ui::support
