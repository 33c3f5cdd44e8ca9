/*
 * Gives the language switcher's actions a text form and sets up its base class. The normal
 * constructor passes on the caller's function for the first state, while the preview builds that
 * state itself from a locale and an expanded flag.
 */
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"

namespace tanvex::app::ui::account {

QString ChangeLanguageAction::toString() const
{
    if (const auto* change = std::get_if<ChangeLanguage>(&kind)) {
        return QStringLiteral("ChangeLanguage(id=") + change->id + u')';
    }
    // Whatever is neither of the two tested alternatives prints as CloseLanguage, so a further
    // alternative needs its own branch.
    return std::holds_alternative<ToggleLanguage>(kind) ? QStringLiteral("ToggleLanguage")
                                                        : QStringLiteral("CloseLanguage");
}

ChangeLanguageVM::ChangeLanguageVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                                   const std::function<ChangeLanguageState()>& initialState)
    : StateVM(std::move(componentContext), initialState)
{
}

// The lambda refers to the constructor's own parameters, so it is valid only while construction
// runs.
ChangeLanguageVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                                   const QString& locale, bool expanded)
    : ChangeLanguageVM(std::move(componentContext),
                       [&] { return ChangeLanguageState(true, expanded, countriesFor(locale)); })
{
}

} // namespace tanvex::app::ui::account
