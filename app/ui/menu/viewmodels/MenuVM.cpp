/*
 * Turns the drawing's calls into MenuAction values for sendAction, which subclasses implement, and
 * holds the drawer value and the enabled flag. The flag does not block setDrawerValue; a subclass
 * that disables the menu has to close the drawer itself.
 */
#include "app/ui/menu/viewmodels/MenuVM.h"

namespace tanvex::app::ui::menu {

using common::remote_config::LinkType;

// The state is copied into the lambda, so the caller's reference need not outlive this call.
MenuVM::MenuVM(std::shared_ptr<common::component::ComponentContext> componentContext, const MenuState& initialState)
    : StateVM(std::move(componentContext), [initialState] { return initialState; })
{
}

void MenuVM::configOption(const QString& action, const QVariant& metric)
{
    std::optional<QString> name;
    // Without this test a null metric would become an empty string, which still counts as a
    // metric, and not as none.
    if (metric.isValid() && !metric.isNull()) {
        name = metric.toString();
    }
    sendAction(MenuAction::ConfigOption{action, std::move(name)});
}

void MenuVM::link(const QString& type, const QString& url)
{
    if (const std::optional<LinkType> kind = common::remote_config::linkTypeForId(type)) {
        sendAction(MenuAction::Link{*kind, url});
    }
}

void MenuVM::versionRow()
{
    if (stateValue().hasUpdate()) {
        sendAction(MenuAction::Update{});
    } else {
        sendAction(MenuAction::CheckUpdate{});
    }
}

void MenuVM::setDrawerValue(DrawerValue value)
{
    // Setting the same value again is silent, so drawerValueChanged means a real change.
    if (m_drawerValue.value() == value) {
        return;
    }
    // The value is stored before the signal, so a slot that reads drawerOpen already gets the new
    // one.
    m_drawerValue.setValue(value);
    Q_EMIT drawerValueChanged();
}

void MenuVM::setMenuEnabled(bool enabled)
{
    if (m_menuEnabled.value() == enabled) {
        return;
    }
    m_menuEnabled.setValue(enabled);
    Q_EMIT menuEnabledChanged();
}

MenuVMPreview::MenuVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : MenuVMPreview(std::move(componentContext), sampleState())
{
}

MenuVMPreview::MenuVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext,
                             const MenuState& state)
    : MenuVM(std::move(componentContext), state)
{
}

MenuState MenuVMPreview::sampleState()
{
    MenuState state;
    state.version = QStringLiteral("1.0.0");
    state.showSettings = true;
    state.items = {MenuOption(MenuOption::ID::Home), MenuOption(MenuOption::ID::SignIn),
                   MenuOption(MenuOption::ID::Share)};
    state.links = {{LinkType::Telegram, QStringLiteral("https://t.me/tanvex")},
                   {LinkType::Email, QStringLiteral("support@tanvex.example")},
                   {LinkType::Twitter, QStringLiteral("https://x.com/tanvex")}};
    return state;
}

} // namespace tanvex::app::ui::menu
