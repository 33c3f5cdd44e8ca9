#pragma once

#include "app/root/CNChildUIProvider.h"
#include "app/root/RootUIProvider.h"

#include <memory>

namespace tanvex::app::root {

// The shipped flavour's root: CNRootUI (QML) over the root view model CNRootVM, which it asks the
// registry for with the root context, and its child UI provider. Before drawing it gives the
// engine the app's texts (through the registry's StringsManager, which follows the language and
// the remote overrides) and the pictures' services (the shared image loader, the language, the
// remote replacements).
class CNRootUIProvider final : public RootUIProvider {
public:
    static inline const QString RootUIComponent = QStringLiteral("qrc:/qt/qml/Tanvex/App/Root/CNRootUI.qml");

    explicit CNRootUIProvider(std::shared_ptr<CNChildUIProvider> childUIProvider);

    [[nodiscard]] std::unique_ptr<utils::SceneContent> RootUI(
        QQmlEngine& engine, QQuickItem& view, std::shared_ptr<common::component::ComponentContext> context) override;

    [[nodiscard]] const std::shared_ptr<CNChildUIProvider>& childUIProvider() const { return m_childUIProvider; }

private:
    std::shared_ptr<CNChildUIProvider> m_childUIProvider;
};

// Gives `engine` the app's texts and the pictures' services from the registry.
void provideAppServices(QQmlEngine& engine);

} // namespace tanvex::app::root
