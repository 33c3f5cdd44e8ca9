#pragma once

#include "app/navigation/screen/args/SplashArgs.h"
#include "app/ui/websites/model/WebsitesEvent.h"
#include "app/ui/websites/model/WebsitesState.h"
#include "app/ui/websites/viewmodels/WebsitesAction.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tanvex::app::ui::websites {

// The screen's first state: the toolbar titled "websites_toolbar" with the back button running
// `back`, and the rows of the arguments as they came.
[[nodiscard]] WebsitesState initialWebsitesState(const navigation::WebsitesArgs& args,
                                                 common::presentation::Callback back);

// The view model of the website shortcuts screen: its state, its one event (a site was added)
// and the one entry for user actions. QML calls the helpers below, which build the action.
class WebsitesVM : public common::presentation::StateAndEventsVM<WebsitesState, WebsitesEvent>,
                   public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::websites::WebsitesState state READ stateValue NOTIFY stateChanged)
    // The events narrowed to SiteAddedSuccessfully, for an EventsCollector (each arrives as an
    // empty value): EventsCollector { source: vm.siteAdded; onReceived: close() }.
    Q_PROPERTY(QObject* siteAdded READ siteAdded CONSTANT)

public:
    WebsitesVM(const std::function<WebsitesState()>& initialState,
               std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is carried out in the view model's scope.
    virtual void sendAction(WebsitesAction action) = 0;

    Q_INVOKABLE void open(const QString& url) { sendAction(WebsitesAction::Open{url}); }
    Q_INVOKABLE void edit(const QString& id, const QString& title, const QString& url)
    {
        sendAction(WebsitesAction::Edit{id, title, url});
    }
    Q_INVOKABLE void deleteSite(const QString& id) { sendAction(WebsitesAction::Delete{id}); }
    Q_INVOKABLE void add(const QString& url) { sendAction(WebsitesAction::Add{url}); }

    [[nodiscard]] QObject* siteAdded() const;

    class Preview;

protected:
    // "SiteAddedSuccessfully".
    [[nodiscard]] QVariant eventForQml(const WebsitesEvent& event) const override { return event.toString(); }

private:
    QObject* m_siteAdded = nullptr;
};

// A view model for previews and pictures: the sample rows (or the state it is given); its actions
// and its back button do nothing.
class WebsitesVM::Preview final : public WebsitesVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);
    Preview(QList<WebsitesItem> sites, std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);

    // The one preview with the sample rows, in the context of components outside any stack.
    [[nodiscard]] static std::shared_ptr<Preview> instance();
    // The toolbar of the screen with a back button that does nothing, and the seven presets.
    [[nodiscard]] static WebsitesState sampleState();

    void sendAction(WebsitesAction) override {}
};

} // namespace tanvex::app::ui::websites
