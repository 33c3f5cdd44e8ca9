/*
 * Loads the forced and the regular prompt from QML into a test scene and checks their labels, the
 * unread badge and the actions that clicks send. The view model is a recorder, so clicks change
 * nothing but its list, and a prompt can be clicked again and again. open() sets up identity, view
 * model, texts, pictures and scene in that order, and settle() moves the virtual clock on and lets
 * pictures load before anything is measured.
 */
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/main/pop_ups/update/UpdateVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImage.h"
#include "common/presentation/images/qml/testing/WaitForPictures.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/theme/AppColors.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// When linked statically, QML modules are found only if their plugins are imported by name, and
// the macro must stand outside namespaces. A static module that the prompts come to use needs a
// line here too.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Main_PopUps_UpdatePlugin)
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

namespace tanvex::app {
namespace {

using common::presentation::AppColors;
using common::presentation::testing::QmlTestScene;
using common::utils::Platform;
using Method = navigation::InAppUpdateArgs::Method;

// Records the actions of a prompt.
class RecordingUpdateVM final : public UpdateVM {
public:
    RecordingUpdateVM(Method method, qint32 unread)
        : UpdateVM(common::component::contextStub(), std::make_shared<const navigation::InAppUpdateArgs>(method))
    {
        setStateValue(UpdateState{unread});
    }
    void sendAction(UpdateAction action) override { actions.append(int(action)); }
    void setUnread(qint32 unread) { setStateValue(UpdateState{unread}); }
    QList<int> actions;
};

// Holds one prompt at a time; calling open() again replaces identity, view model and scene with
// new ones, so the recorded actions start empty.
class UpdatePopUpsTest : public ::testing::Test {
protected:
    void open(const char* element, Method method, qint32 unread, Platform platform = Platform::MacOS, bool tv = false)
    {
        // Must precede the loading: supportOptionKey is a CONSTANT property, so QML would not be
        // told of a later change of identity.
        identity = testing::useIdentity(platform, tv);
        vm = std::make_unique<RecordingUpdateVM>(method, unread);
        holder = std::make_unique<QmlTestScene>(QSize(400, 560));
        testing::useEnglishTexts(holder->engine());
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
        // The document below names updateVm, so the context must know it before load().
        holder->engine().rootContext()->setContextProperty("updateVm", vm.get());
        // The element's name is spliced into the document, so one helper serves both prompts. A
        // failed ASSERT returns from open() alone, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(holder->load(QByteArray(R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Main.PopUps.Update
            Rectangle { color: AppColors.black2
                )") + element + R"( { objectName: "popUp"; y: 16; x: 24; availableWidth: 400; vm: updateVm } })"))
            << holder->errors().toStdString();
        settle();
    }
    ~UpdatePopUpsTest() override
    {
        // The scene goes first, as its items are bound to the view model, which the context holds
        // as a plain pointer. Sending the DeferredDelete events then destroys what was left to
        // deleteLater() while the view model still exists.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.reset();
    }
    void settle()
    {
        // Four rounds, 4000 ms of virtual time in all: a rendered frame can request pictures, and
        // a loaded picture can start a change that the next round has to carry through.
        for (int i = 0; i < 4; ++i) {
            clock->advanceBy(1000);
            (void)holder->grab();
            (void)common::images::testing::waitForPictures(holder->root());
        }
    }
    QString labelOf(const char* option)
    {
        // An option that isn't in the scene gives an empty string; one that is must contain a
        // buttonLabel.
        auto* item = holder->find(option);
        return item ? item->findChild<QQuickItem*>("buttonLabel")->property("text").toString() : QString();
    }
    QQuickItem* badge() { return holder->find("supportUnreadCount"); }

    // Declared first, so it is destroyed after the identity, the view model and the scene.
    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const testing::PlatformIdentity> identity;
    std::unique_ptr<RecordingUpdateVM> vm;
    std::unique_ptr<QmlTestScene> holder;
};

TEST_F(UpdatePopUpsTest, TheForcedPromptOnMacOSCopiesTheSupportAddressAndShowsTheUnreadCount)
{
    ASSERT_NO_FATAL_FAILURE(open("ForceUpdatePopUp", Method::Force, 3));
    const QImage image = holder->grab();
    holder->save(image, QStringLiteral("update_forced.png"));
    EXPECT_EQ(holder->find("popUp")->property("title").toString(), QStringLiteral("Update required"));
    EXPECT_EQ(labelOf("popUpPrimary"), QStringLiteral("Update now"));
    EXPECT_EQ(labelOf("popUpSecondary"), QStringLiteral("Copy support email"));
    EXPECT_FALSE(holder->find("popUpClose")->isVisible()) << "left only by updating";

    // The badge: a red 18 dp circle with the count, at the option's top end, 5 dp right and up.
    ASSERT_TRUE(badge() && badge()->isVisible());
    EXPECT_EQ(badge()->findChild<QQuickItem*>("supportUnreadCountText")->property("text").toString(),
              QStringLiteral("3"));
    EXPECT_EQ(badge()->width(), 18);
    const QRectF circle = badge()->mapRectToScene(QRectF(0, 0, 18, 18));
    const auto* button = holder->find("popUpSecondary")->findChild<QQuickItem*>("buttonBody");
    const QRectF option = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_NEAR(circle.right(), option.right() + 5, 0.5);
    EXPECT_NEAR(circle.top(), option.top() - 5, 0.5);
    // Sampled 3 from the left edge at half height: inside the 18-wide circle, where a one-digit
    // count leaves the fill bare.
    EXPECT_EQ(image.pixelColor(int(circle.left()) + 3, int(circle.center().y())), AppColors::Default.error.toQColor());

    holder->click(holder->find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
    holder->click(holder->find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(vm->actions, QList<int>({int(UpdateAction::CopyEmailSupport), int(UpdateAction::Update)}));
}

TEST_F(UpdatePopUpsTest, TheBadgeShowsEveryDigitAndGoesAtZero)
{
    ASSERT_NO_FATAL_FAILURE(open("ForceUpdatePopUp", Method::Force, 0));
    EXPECT_FALSE(badge()->isVisible());
    // Three digits show that the count isn't shortened to a form such as 99+.
    vm->setUnread(120);
    settle();
    ASSERT_TRUE(badge()->isVisible());
    EXPECT_EQ(badge()->findChild<QQuickItem*>("supportUnreadCountText")->property("text").toString(),
              QStringLiteral("120"));
    // Back to zero from a visible badge, which the first check, starting at zero, doesn't cover.
    vm->setUnread(0);
    settle();
    EXPECT_FALSE(badge()->isVisible());
}

TEST_F(UpdatePopUpsTest, ElsewhereTheForcedPromptOpensSupportAndATVShowsOnlyUpdateNow)
{
    ASSERT_NO_FATAL_FAILURE(open("ForceUpdatePopUp", Method::Force, 0, Platform::Android));
    EXPECT_EQ(labelOf("popUpSecondary"), QStringLiteral("Support"));
    holder->click(holder->find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(vm->actions, QList<int>({int(UpdateAction::Support)}));

    // macOS and three unread messages would show both the option and its badge; the TV flag alone
    // removes them.
    ASSERT_NO_FATAL_FAILURE(open("ForceUpdatePopUp", Method::Force, 3, Platform::MacOS, true));
    EXPECT_FALSE(holder->find("popUpSecondary")->isVisible());
}

TEST_F(UpdatePopUpsTest, TheRegularPromptIsLeftWithLaterOrTheCloseControl)
{
    // Three unread messages, so the missing badge isn't due to a zero count.
    ASSERT_NO_FATAL_FAILURE(open("RegularUpdatePopUp", Method::Regular, 3));
    const QImage image = holder->grab();
    holder->save(image, QStringLiteral("update_regular.png"));
    EXPECT_EQ(holder->find("popUp")->property("title").toString(), QStringLiteral("New version available"));
    EXPECT_EQ(labelOf("popUpSecondary"), QStringLiteral("Later"));
    EXPECT_EQ(badge(), nullptr) << "no unread badge on the regular prompt";
    holder->click(holder->find("popUpSecondary")->findChild<QQuickItem*>("buttonBody"));
    holder->click(holder->find("popUpClose"));
    holder->click(holder->find("popUpPrimary")->findChild<QQuickItem*>("buttonBody"));
    // Two Laters: the secondary button and the close control send the same action.
    EXPECT_EQ(vm->actions, QList<int>({int(UpdateAction::Later), int(UpdateAction::Later), int(UpdateAction::Update)}));
}

} // namespace
} // namespace tanvex::app
