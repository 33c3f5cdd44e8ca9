/*
 * Builds the screen's first state, offers the add event to QML and supplies the preview view
 * model. The preview starts from the same initialWebsitesState as the working view model, so the
 * two differ in what the back button runs, not in how the toolbar is made. siteAdded() hands out
 * one child object, made in the constructor, which listens to the shared event stream and lets a
 * single kind of event through.
 */
#include "app/ui/websites/viewmodels/WebsitesVM.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::websites {

namespace {

// A view model's events narrowed to SiteAddedSuccessfully, for QML. It holds the stream alone,
// so a collection still running when the view model goes refers to nothing of it.
class SiteAddedEvents final : public QObject, public common::presentation::EventSource {
public:
    SiteAddedEvents(common::coroutines::SharedFlow<WebsitesEvent> events, QObject* parent)
        : QObject(parent), m_events(std::move(events))
    {
    }

    common::coroutines::Task<void> collectEventsForQml(std::function<void(QVariant)> onEvent) override
    {
        return m_events.asFlow().collect([onEvent = std::move(onEvent)](WebsitesEvent event) {
            // Other events are dropped here. The value passed on is empty because the arrival
            // itself is the message.
            if (event.is<WebsitesEvent::SiteAddedSuccessfully>()) {
                onEvent(QVariant());
            }
        });
    }

private:
    common::coroutines::SharedFlow<WebsitesEvent> m_events;
};

} // namespace

WebsitesState initialWebsitesState(const navigation::WebsitesArgs& args, common::presentation::Callback back)
{
    const common::text::TextData title = textData(AppString::websites_toolbar);
    WebsitesState state;
    // The title is given twice, as the heading and as iosBackTitle; the nullopt between them
    // leaves the trailing action out.
    state.toolbar =
        common::presentation::ToolbarState(title, navigation::backToolbarAction(std::move(back)), std::nullopt, title);
    state.websites = args.sites;
    return state;
}

// The base class is built before m_siteAdded, so events() can already be called here. The new
// object has this view model as its QObject parent, which deletes it.
WebsitesVM::WebsitesVM(const std::function<WebsitesState()>& initialState,
                       std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext)), m_siteAdded(new SiteAddedEvents(events(), this))
{
}

QObject* WebsitesVM::siteAdded() const
{
    return m_siteAdded;
}

WebsitesVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : Preview(WebsitesState::sampleList(), std::move(componentContext))
{
}

WebsitesVM::Preview::Preview(QList<WebsitesItem> sites,
                             std::shared_ptr<common::component::ComponentContext> componentContext)
    : WebsitesVM(
          [sites = std::move(sites)] {
              // The rows are kept inside the lambda, so the state can be built whenever the base
              // class asks for it. A null context, the default argument, is replaced by the stub.
              return initialWebsitesState(navigation::WebsitesArgs(sites), common::presentation::Callback([] {}));
          },
          componentContext ? std::move(componentContext) : common::component::contextStub())
{
}

std::shared_ptr<WebsitesVM::Preview> WebsitesVM::Preview::instance()
{
    // Made once and kept for the life of the process (never destroyed after the application).
    static const auto* preview =
        new std::shared_ptr<Preview>(common::presentation::makeViewModel<Preview>(common::component::contextStub()));
    return *preview;
}

WebsitesState WebsitesVM::Preview::sampleState()
{
    return initialWebsitesState(navigation::WebsitesArgs(WebsitesState::sampleList()),
                                common::presentation::Callback([] {}));
}

} // namespace tanvex::app::ui::websites
