#pragma once

#include "app/ui/menu/model/MenuAction.h"
#include "app/ui/menu/model/MenuState.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::menu {

// Whether the side menu's drawer is open.
enum class DrawerValue { Closed, Open };

// The side menu's view model: the menu's state, the drawer value the root's drawer follows
// (closed at first), and whether the drawer may be opened at all (menuEnabled, false at first).
// The drawing sends every tap through sendAction, in QML through the helpers below.
class MenuVM : public common::presentation::StateVM<MenuState>, public MenuController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::menu::MenuState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(bool drawerOpen READ isDrawerOpen NOTIFY drawerValueChanged)
    Q_PROPERTY(bool menuEnabled READ isMenuEnabled NOTIFY menuEnabledChanged)

public:
    MenuVM(std::shared_ptr<common::component::ComponentContext> componentContext, const MenuState& initialState);

    [[nodiscard]] common::coroutines::StateFlow<DrawerValue> drawerValue() const { return m_drawerValue.asStateFlow(); }
    [[nodiscard]] common::coroutines::StateFlow<bool> menuEnabled() const { return m_menuEnabled.asStateFlow(); }
    [[nodiscard]] bool isDrawerOpen() const { return m_drawerValue.value() == DrawerValue::Open; }
    [[nodiscard]] bool isMenuEnabled() const { return m_menuEnabled.value(); }

    Q_INVOKABLE void closeMenu() override { setDrawerValue(DrawerValue::Closed); }
    Q_INVOKABLE void openMenu() override { setDrawerValue(DrawerValue::Open); }
    // Where the drawer settled after a drag or a tap on the scrim.
    Q_INVOKABLE void settleDrawer(bool open) { setDrawerValue(open ? DrawerValue::Open : DrawerValue::Closed); }

    virtual void sendAction(MenuAction action) = 0;

    Q_INVOKABLE void option(tanvex::app::ui::menu::MenuOption::ID id) { sendAction(MenuAction::Option{id}); }
    // A remote row: its action and metric (null or undefined: none).
    Q_INVOKABLE void configOption(const QString& action, const QVariant& metric);
    // A contact icon: its link kind ("email_support", "telegram", "web_login", "twitter") and
    // address; an unknown kind does nothing.
    Q_INVOKABLE void link(const QString& type, const QString& url);
    Q_INVOKABLE void startChat() { sendAction(MenuAction::StartChat{}); }
    // The version row: Update while an update is on offer, else CheckUpdate, as the state is now.
    Q_INVOKABLE void versionRow();
    Q_INVOKABLE void openSettings() { sendAction(MenuAction::OpenSettings{}); }

Q_SIGNALS:
    void drawerValueChanged();
    void menuEnabledChanged();

protected:
    void setDrawerValue(DrawerValue value);
    void setMenuEnabled(bool enabled);

private:
    common::coroutines::MutableStateFlow<DrawerValue> m_drawerValue{DrawerValue::Closed};
    common::coroutines::MutableStateFlow<bool> m_menuEnabled{false};
};

// A menu for previews and pictures: a fixed state of its own unless one is given; taps do nothing.
class MenuVMPreview final : public MenuVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")

public:
    explicit MenuVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext);
    MenuVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext, const MenuState& state);

    // The sample: version, settings, Home, Sign In and Share, the Telegram, e-mail and Twitter links.
    [[nodiscard]] static MenuState sampleState();

    void sendAction(MenuAction) override {}
};

} // namespace tanvex::app::ui::menu
