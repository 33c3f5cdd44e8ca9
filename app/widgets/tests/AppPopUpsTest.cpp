/*
 * Loads four pop-ups from QML, one to a test, and checks their texts, which controls show and what
 * a click reaches. The fixture builds the models and publishes them as context properties; a
 * PopUpCase row gives the element to load and the property it binds to `vm`. Clicks then show up
 * in the `dismissed` counter, the navigator's `mails` or the loading manager's active list. The
 * models are published before the scene loads and have to outlive it.
 */
#include "app/navigation/popup/PopUpRecords.h"
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/widgets/NoInternetVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Pulls a statically linked QML plugin into the binary; the linker could otherwise drop it, as no
// other C++ code here refers to it.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)

namespace tanvex::app {
namespace {

using common::coroutines::Task;
using common::presentation::Callback;
using common::presentation::testing::QmlTestScene;

// Counts the requests for e-mail support. The other calls finish with nothing done, so a pop-up
// that used one of them by mistake would leave `mails` at 0.
class CountingSupportNavigator final : public common::support::SupportNavigator {
public:
    int mails = 0;
    Task<void> navigateToSupport(std::optional<common::questionnaire::SupportQuestionRequest>) override { co_return; }
    Task<void> navigateToAffiliateSupport() override { co_return; }
    Task<void> createAndOpenNewTicket(QStringList, std::optional<QString>) override { co_return; }
    Task<void> openEmailSupport() override
    {
        ++mails;
        co_return;
    }
    void openArticle(const QString&) override {}
    Task<QString> supportSubject() override { co_return QString(); }
};

// One row of the suite. `closable` decides more than the close control: when true, the primary
// option must dismiss the pop-up; when false, it must start a loading instead. A non-empty
// `secondary` must be an option that opens e-mail support, since the test expects one mail after
// clicking it.
struct PopUpCase {
    const char* name;
    // QML source inserted as it is; it has to set the objectName "popUp", by which the test finds
    // the panel.
    const char* element;
    QString title;
    QString primary;
    bool closable;
    QString secondary; // empty: none
};

// gtest finds this through argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const PopUpCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppPopUps : public ::testing::TestWithParam<PopUpCase> {
protected:
    AppPopUps()
    {
        // Has to come before identityPtr() is read for the analytics further down.
        testing::useIdentity(false);
        testing::useEnglishTexts(scene.engine());
        auto* context = scene.engine().rootContext();
        const Callback dismiss([this] { ++dismissed; });
        // The root hands each pop-up its model; here the test names them.
        context->setContextProperty("cantGoToSupport", QVariant::fromValue(navigation::CantGoToSupportVM(dismiss)));
        context->setContextProperty("reconnectReminder", QVariant::fromValue(navigation::ReconnectReminder(dismiss)));
        context->setContextProperty(
            "success", QVariant::fromValue(navigation::Success(
                           std::make_shared<const navigation::SuccessArgs>(common::text::TextString{"Saved"}), dismiss)));
        connectivity = std::make_shared<common::network::ConnectivityManager>(
            std::make_shared<common::network::testing::FakeConnectivity>(true), foreground.asFlow(),
            std::make_shared<common::network::testing::FakeProbe>(std::deque<bool>{true}), scope);
        noInternet = std::make_unique<NoInternetVM>(
            common::component::contextStub(), navigator, connectivity, loading,
            std::make_shared<NoInternetTracker>(std::make_shared<const common::tracking::UserActionAnalytics>(
                                                    analytics, common::utils::identityPtr()),
                                                nullptr, nullptr));
        // The context takes no ownership of the object, so the model must outlive the scene.
        context->setContextProperty("noInternet", noInternet.get());
    }
    ~AppPopUps() override
    {
        // The order matters. The QML objects go first, because their bindings point at
        // `noInternet`, and their deferred deletions are run here so that none is left for later.
        // The model goes before the manager it was given, and the scope the manager was built on
        // is cancelled last. `scene` must not be used after the first line.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        noInternet.reset();
        connectivity.reset();
        scope.cancel();
    }
    QString labelOf(const char* option)
    {
        // A missing option gives an empty text, so the comparison fails without the test crashing
        // on a null item.
        auto* item = scene.find(option);
        return item ? item->findChild<QQuickItem*>("buttonLabel")->property("text").toString() : QString();
    }

    common::coroutines::ScopedVirtualClock clock;
    common::coroutines::CoroutineScope scope = common::coroutines::CoroutineScope::create(true);
    common::coroutines::MutableStateFlow<bool> foreground{true};
    int dismissed = 0;
    std::shared_ptr<common::network::ConnectivityManager> connectivity;
    std::shared_ptr<CountingSupportNavigator> navigator = std::make_shared<CountingSupportNavigator>();
    std::shared_ptr<common::utils::LoadingIndicationManager> loading =
        std::make_shared<common::utils::LoadingIndicationManager>();
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::unique_ptr<NoInternetVM> noInternet;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(400, 720));
    QmlTestScene& scene = *holder;
};

TEST_P(AppPopUps, ShowTheirTextsAndReportEachDecisionToTheirModel)
{
    const PopUpCase& c = GetParam();
    ASSERT_TRUE(scene.load(QByteArray(R"(import QtQuick
        import Tanvex.App.Widgets
        Item { Item { width: parent.width
                )") + c.element + " } }"))
        << scene.errors().toStdString();
    (void)scene.grab();
    EXPECT_EQ(scene.find("popUp")->property("title").toString(), c.title);
    EXPECT_EQ(labelOf("popUpPrimary"), c.primary);
    EXPECT_EQ(scene.find("popUpClose")->isVisible(), c.closable);
    EXPECT_EQ(scene.find("popUpSecondary")->isVisible(), !c.secondary.isEmpty());
    if (!c.secondary.isEmpty()) {
        EXPECT_EQ(labelOf("popUpSecondary"), c.secondary);
        scene.click(scene.find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
        EXPECT_EQ(navigator->mails, 1);
    }
    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    // The option and the close control run the same callback, hence 2. The pop-up is still there
    // for the second click because the test's callback just counts.
    if (c.closable) {
        scene.click(scene.find("popUpClose"));
        EXPECT_EQ(dismissed, 2); // the option and the close control
    } else {
        EXPECT_EQ(loading->activeLoadings().size(), 1); // the retry's loading
        EXPECT_EQ(dismissed, 0);
    }
}

// The last argument turns a row's name into the test's suffix, such as "success"; gtest wants
// these unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, AppPopUps,
    ::testing::Values(PopUpCase{"cantGoToSupport", R"(CantGoToSupportPopUp { objectName: "popUp"; vm: cantGoToSupport })",
                                "Network Configuration in Progress", "Close", true, {}},
                      PopUpCase{"noInternet", R"(NoInternetPopUp { objectName: "popUp"; vm: noInternet })",
                                "No Network Connection", "Retry", false, "Send email"},
                      PopUpCase{"reconnectReminder",
                                R"(ReconnectReminderPopUp { objectName: "popUp"; vm: reconnectReminder })",
                                "Reconnect Required to Apply Changes", "Got It", true, {}},
                      // The request's own description, with the default heading and button.
                      PopUpCase{"success", R"(SuccessPopUp { objectName: "popUp"; vm: success })", "Successful!", "Ok",
                                true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::app
