/*
 * Tests the new-message pop-up in two halves: the real view model against a navigation harness and
 * a gated support router, and the QML pop-up against a view model that records what it is sent. In
 * the first half an action launches jobs, and settle() lets them run on before the checks. The
 * fixture holds the application scope and the lifecycle, so a test can end the pop-up while a
 * support request is still waiting. The second half loads the QML in a test scene and taps its
 * controls.
 */
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/support/new_message/SupportNewMessageVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_App_Ui_Support_NewMessagePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::support {
namespace {

using common::coroutines::Task;

// A support router whose requests wait for `gate` (when set) and are counted when they end.
class GatedSupportNavigator final : public common::support::SupportNavigator {
public:
    // `started` counts requests that reached the router, `finished` those that got past the gate;
    // 1 and 0 mean a request is still waiting.
    int started = 0;
    int finished = 0;
    std::shared_ptr<common::coroutines::CompletableSignal> gate;

    Task<void> navigateToSupport(std::optional<common::questionnaire::SupportQuestionRequest> request) override
    {
        // The pop-up opens support in general, so it must pass no question.
        EXPECT_FALSE(request.has_value());
        ++started;
        if (gate) {
            // Without a gate there is no wait, and both counters rise in the same run.
            co_await gate->wait();
        }
        ++finished;
    }
    // The view model calls none of the methods from here on, so they end at once.
    Task<void> navigateToAffiliateSupport() override { co_return; }
    Task<void> createAndOpenNewTicket(QStringList, std::optional<QString>) override { co_return; }
    Task<void> openEmailSupport() override { co_return; }
    void openArticle(const QString&) override {}
    Task<QString> supportSubject() override { co_return QString(); }
};

class SupportNewMessageTest : public ::testing::Test {
protected:
    // Every test of this fixture starts with the pop-up on show, since a dismissal by type needs
    // one to act on.
    SupportNewMessageTest() { harness.navigator->showPopUp(navigation::SupportNewMessageArgs::instance()); }
    ~SupportNewMessageTest() override
    {
        // The view model goes first, then its component, then the application scope; the last
        // settle() lets cancelled jobs finish while the clock and the navigator still exist. After
        // a test that reset `vm` itself, this reset() does nothing.
        vm.reset();
        lifecycle->onDestroy();
        appScope.cancel();
        settle();
    }
    void settle() { common::coroutines::settle(*clock); }
    void dismissedByTheSlot()
    {
        // The slot ends the pop-up's component when it goes.
        lifecycle->onDestroy();
        settle();
    }

    // Declared first, so it is built before the scope and the view model and destroyed after them.
    common::coroutines::ScopedVirtualClock clock;
    // Takes the role of the application scope, so that the destructor can cancel what the opening
    // of support left running.
    common::coroutines::CoroutineScope appScope = common::coroutines::CoroutineScope::create(true);
    navigation::testing::RouteHarness harness{{std::make_shared<const navigation::WWRootArgs>(QStringList{})}};
    std::shared_ptr<GatedSupportNavigator> support = std::make_shared<GatedSupportNavigator>();
    // Brought to the resumed state before the view model is built on it.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle = [] {
        auto l = std::make_shared<common::component::LifecycleRegistry>();
        l->onCreate();
        l->onResume();
        return l;
    }();
    std::unique_ptr<SupportNewMessageVMImpl> vm =
        std::make_unique<SupportNewMessageVMImpl>(std::make_shared<common::component::DefaultComponentContext>(
                                                      lifecycle),
                                                  harness.navigator, support, appScope);
};

TEST_F(SupportNewMessageTest, TheCloseControlOnlyDismisses)
{
    vm->sendAction(SupportNewMessageClose{});
    settle();
    EXPECT_EQ(harness.popUp(), nullptr);
    // Zero started requests shows that Close did not reach the router.
    EXPECT_EQ(support->started, 0);
}

TEST_F(SupportNewMessageTest, TheButtonDismissesFirstAndSupportOpensEvenAfterThePopUpWent)
{
    // With a gate set before the action, the request stops between the two counters.
    support->gate = std::make_shared<common::coroutines::CompletableSignal>();
    vm->send(SupportNewMessageVM::OpenSupport);
    settle();
    EXPECT_EQ(harness.popUp(), nullptr);
    EXPECT_EQ(support->started, 1);
    // The pop-up's component ends while the router still waits for the desk.
    dismissedByTheSlot();
    // Destroys the view model too: the waiting request must live on the support scope and its own
    // pointer to the router.
    vm.reset();
    support->gate->complete();
    settle();
    // One finished request means that neither the ended lifecycle nor the destroyed view model
    // cancelled it.
    EXPECT_EQ(support->finished, 1);
}

TEST_F(SupportNewMessageTest, AnotherPopUpShownMeanwhileStays)
{
    // Takes the place of the new-message pop-up; the dismissal by type must then leave it alone.
    harness.navigator->showPopUp(navigation::CantGoToSupportArgs::instance());
    vm->sendAction(SupportNewMessageClose{});
    settle();
    EXPECT_EQ(harness.popUp(), navigation::CantGoToSupportArgs::instance());
}

class SupportNewMessagePopUpTest : public ::testing::Test {
protected:
    SupportNewMessagePopUpTest()
    {
        app::testing::useIdentity(false);
        app::testing::useEnglishTexts(scene.engine());
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &scene.engine(), common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources),
                                                               nullptr, nullptr});
        scene.engine().rootContext()->setContextProperty("newMessage", &vm);
    }

    // Records what the pop-up sends.
    class RecordingVM final : public SupportNewMessageVM {
    public:
        RecordingVM() : SupportNewMessageVM(common::component::contextStub()) {}
        void sendAction(SupportNewMessageAction action) override { sent.push_back(action); }
        std::vector<SupportNewMessageAction> sent;
    };

    common::coroutines::ScopedVirtualClock clock;
    RecordingVM vm;
    // Declared after `vm`, so it is destroyed first and its QML does not outlive the view model it
    // shows.
    common::presentation::testing::QmlTestScene scene{{400, 460}};
};

TEST_F(SupportNewMessagePopUpTest, ShowsTheMessageWithOneButtonAndSendsEachTap)
{
    ASSERT_TRUE(scene.load(R"(import QtQuick
        import Tanvex.App.Ui.Support.NewMessage
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.black2
            SupportNewMessagePopUp { objectName: "popUp"; y: 24; x: 24; availableWidth: 400; vm: newMessage } })"))
        << scene.errors().toStdString();
    // Advances the clock by 10000 in five steps and draws between them, so that work begun by one
    // frame can go on in the next.
    for (int i = 0; i < 5; ++i) {
        clock->advanceBy(2000);
        (void)scene.grab();
        (void)common::images::testing::waitForPictures(scene.root());
    }
    EXPECT_EQ(scene.find("popUpTitle")->property("text").toString(), QStringLiteral("Check support messages"));
    EXPECT_EQ(scene.find("popUpDescription")->property("text").toString(),
              QStringLiteral("You have new message from our support team regards your issue!"));
    EXPECT_EQ(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonLabel")->property("text").toString(),
              QStringLiteral("Open dialogue"));
    // The one-button form: the other two buttons can be found but stay hidden.
    EXPECT_FALSE(scene.find("popUpSecondary")->isVisible());
    EXPECT_FALSE(scene.find("popUpTertiary")->isVisible());
    EXPECT_TRUE(scene.find("popUpClose")->isVisible());
    scene.save(scene.grab(), QStringLiteral("support_new_message_popup.png"));

    scene.click(scene.find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    scene.click(scene.find("popUpClose"));
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(vm.sent.size(), 2U);
    EXPECT_TRUE(std::holds_alternative<SupportNewMessageOpenSupport>(vm.sent[0]));
    EXPECT_TRUE(std::holds_alternative<SupportNewMessageClose>(vm.sent[1]));
}

} // namespace
} // namespace tanvex::app::ui::support
