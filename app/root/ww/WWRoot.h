#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Task.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The root pieces of the other product flavour. This program ships its own flavour; these stand
// in: a placeholder root screen and the other flavour's first screens.

namespace tanvex::app::root {

// The other flavour's root view model. Default is one stateless object, shared by every screen
// entry it is asked for.
class WWRootVM : public QObject, public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry's object")

public:
    class Default;

protected:
    WWRootVM() = default;
};

class WWRootVM::Default final : public WWRootVM {
    Q_OBJECT

public:
    [[nodiscard]] static const std::shared_ptr<Default>& instance();

private:
    Default() = default;
};

// What draws the other flavour's root and its splash screen (QML components, by address).
class WWRootUIProvider {
public:
    virtual ~WWRootUIProvider() = default;
    // Drawn for a WWRootVM screen, with the view model as `vm`.
    [[nodiscard]] virtual QUrl rootUI() const = 0;
    // Drawn for the other flavour's splash, without arguments.
    [[nodiscard]] virtual QUrl splashScreen() const = 0;

    class Default;
};

// The placeholder: the app's own splash screen, and a root screen with a "Reconnect" button that
// loads the remote configuration again.
class WWRootUIProvider::Default final : public WWRootUIProvider {
public:
    [[nodiscard]] static const std::shared_ptr<Default>& instance();
    [[nodiscard]] QUrl rootUI() const override;
    [[nodiscard]] QUrl splashScreen() const override;
};

// The other flavour's set-up: the configuration of its root.
class WWInitialSetUp {
public:
    virtual ~WWInitialSetUp() = default;
    [[nodiscard]] virtual common::coroutines::Task<std::shared_ptr<const navigation::WWRootArgs>> execute() = 0;

    class Default;
};

// Answers at once with a root of no initial screens.
class WWInitialSetUp::Default final : public WWInitialSetUp {
public:
    [[nodiscard]] static const std::shared_ptr<Default>& instance();
    [[nodiscard]] common::coroutines::Task<std::shared_ptr<const navigation::WWRootArgs>> execute() override;
};

// The other flavour's child resolver: it only keeps the app's navigator.
class WWChildResolver {
public:
    explicit WWChildResolver(std::shared_ptr<navigation::TanvexNavigator> navigator) : m_navigator(std::move(navigator))
    {
    }
    [[nodiscard]] const std::shared_ptr<navigation::TanvexNavigator>& navigator() const { return m_navigator; }

private:
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
};

// What the placeholder root screen does: each reconnect loads the remote configuration again, in
// work of its own that ends with the screen. The result is not looked at.
class WWPlaceholderActions : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WWPlaceholderActions(QObject* parent = nullptr);
    ~WWPlaceholderActions() override;

    Q_INVOKABLE void reconnect();

private:
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app::root
