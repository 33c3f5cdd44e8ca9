/*
 * Builds the drawn root of the window: it puts the texts and picture services into the QML engine,
 * asks the registry for a root view model bound to the given context and creates the QML component
 * over it. The services go in first because the component's bindings are evaluated while it is
 * being created. QML receives only raw pointers to the view model and the child provider, so the
 * returned scene content owns both and the item, and destroying it takes the drawing down.
 */
#include "app/root/CNRootUIProvider.h"

#include "app/root/CNRootVM.h"
#include "app/root/QmlModules.h"
#include "app/texts/AppTextsQml.h"
#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/OverrideImagesUseCase.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/text/Strings.h"
#include "common/presentation/text/StringsManager.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <stdexcept>

namespace tanvex::app::root {

namespace {

// The root view model and the item drawn over it; the item goes first.
class CNRootContent final : public utils::SceneContent {
public:
    CNRootContent(std::shared_ptr<CNRootVM> vm, std::shared_ptr<CNChildUIProvider> provider, QQuickItem* item)
        : m_vm(std::move(vm)), m_provider(std::move(provider)), m_item(item)
    {
    }
    // The destructor body runs before the members are released, so the item and its bindings go
    // while the view model still exists. If the item was deleted elsewhere first, the QPointer is
    // null and the delete does nothing.
    ~CNRootContent() override { delete m_item.data(); }

private:
    std::shared_ptr<CNRootVM> m_vm;
    std::shared_ptr<CNChildUIProvider> m_provider;
    QPointer<QQuickItem> m_item;
};

} // namespace

void provideAppServices(QQmlEngine& engine)
{
    auto& registry = common::app::koin();
    auto strings = registry.get<common::presentation::StringsManager>();
    common::presentation::Strings::provideFor(&engine, strings);
    AppTextsQml::provideFor(&engine, LocaleResTextResolver(LocaleResTextResolver::stringsLookup(strings)), strings);
    common::images::DataImageWithBrush::provideFor(
        &engine, common::images::DataImageServices{common::images::defaultImageLoader(),
                                                   registry.get<common::utils::LocaleManager>(),
                                                   registry.get<common::utils::OverrideImagesUseCase>()});
}

CNRootUIProvider::CNRootUIProvider(std::shared_ptr<CNChildUIProvider> childUIProvider)
    : m_childUIProvider(std::move(childUIProvider))
{
}

std::unique_ptr<utils::SceneContent> CNRootUIProvider::RootUI(
    QQmlEngine& engine, QQuickItem& view, std::shared_ptr<common::component::ComponentContext> context)
{
    importQmlModules();
    provideAppServices(engine);
    auto vm =
        common::app::koin().get<CNRootVM>(common::di::Parameters::of<common::component::ComponentContext>(context));

    QQmlComponent component(&engine, QUrl(RootUIComponent));
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("vm"), QVariant::fromValue(static_cast<QObject*>(vm.get()))},
         {QStringLiteral("childUIProvider"), QVariant::fromValue(static_cast<QObject*>(m_childUIProvider.get()))}});
    // A component that fails to load gives null, and a root object that is not a QQuickItem casts
    // to null. Both end in the throw, after whatever was made is freed.
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        throw std::runtime_error("The root UI cannot be drawn: " + component.errorString().toStdString());
    }
    // This sets the visual parent only, not a QObject owner, so deleting the item stays with
    // CNRootContent.
    item->setParentItem(&view);
    auto fill = [item, view = QPointer<QQuickItem>(&view)] {
        if (view) {
            item->setSize(view->size());
        }
    };
    // The item is the context object of both connections, so they end with it and its raw pointer
    // in the lambda is not used afterwards. The signals report later changes only, hence the
    // direct call that gives the first size.
    QObject::connect(&view, &QQuickItem::widthChanged, item, fill);
    QObject::connect(&view, &QQuickItem::heightChanged, item, fill);
    fill();
    return std::make_unique<CNRootContent>(std::move(vm), m_childUIProvider, item);
}

} // namespace tanvex::app::root
