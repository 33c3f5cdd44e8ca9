/*
 * Runs the language switcher on two coroutines started at construction: one turns the manager's
 * language into rows, the other copies the expanded flag to the back callback. Each action is
 * handled in a further coroutine of the same scope. All of them write by deriving a new state from
 * the current one.
 */
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"

#include <QPointer>

namespace tanvex::app::ui::account {

using common::coroutines::Task;

// The locale in the arguments serves only the first state; after that the manager's stream decides
// the rows.
ChangeLanguageVMImpl::ChangeLanguageVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                           std::shared_ptr<const navigation::ChangeLanguageArgs> args,
                                           std::shared_ptr<common::utils::LocaleManager> localeManager)
    : ChangeLanguageVM(std::move(componentContext),
                       [&] { return ChangeLanguageState(args->show, false, countriesFor(args->locale)); }),
      m_localeManager(std::move(localeManager))
{
    // The rows follow the app's language; the stream has a value at once.
    viewModelScope().launch([this]() -> Task<void> {
        co_await m_localeManager->locale().asFlow().collect(
            [this](const QString& locale) { setStateValue(state().value().withCountries(countriesFor(locale))); });
    });

    // Back closes an open list; the callback is enabled exactly while the list is open.
    m_backCallback = common::presentation::onBackPressed(*this, common::component::BackCallback::PriorityDefault,
                                                         [self = QPointer<ChangeLanguageVMImpl>(this)] {
                                                             // The callback is a shared object and may outlive
                                                             // this one; the QPointer is then null and a late
                                                             // back request does nothing.
                                                             if (self) {
                                                                 self->setExpanded(false);
                                                             }
                                                         });
    // Started after m_backCallback is assigned, because the collector dereferences it for every
    // state it receives.
    viewModelScope().launch([this]() -> Task<void> {
        co_await common::presentation::stateFlow(*this).collect(
            [this](const ChangeLanguageState& s) { m_backCallback->setEnabled(s.expanded()); });
    });
}

void ChangeLanguageVMImpl::setExpanded(bool expanded)
{
    setStateValue(state().value().withExpanded(expanded));
}

void ChangeLanguageVMImpl::sendAction(ChangeLanguageAction action)
{
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> {
        if (const auto* change = std::get_if<ChangeLanguageAction::ChangeLanguage>(&action.kind)) {
            // The new selection arrives through the language stream.
            co_await m_localeManager->setLocale(change->id);
            // Reached once setLocale has finished, so the list stays open while the choice is
            // being stored.
            setExpanded(false);
        } else if (std::holds_alternative<ChangeLanguageAction::ToggleLanguage>(action.kind)) {
            // The flag is read when the coroutine runs, not when the action is sent, so two
            // toggles handled in turn open the list and close it again.
            setExpanded(!state().value().expanded());
        } else {
            setExpanded(false);
        }
    });
}

void ChangeLanguageVMImpl::cleanUp()
{
    // Takes the callback out of the back handler at teardown, so that back requests no longer go
    // to it.
    backHandler()->unregisterCallback(m_backCallback);
}

} // namespace tanvex::app::ui::account
