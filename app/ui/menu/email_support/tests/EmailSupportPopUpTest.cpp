/*
 * Loads the real QML pop-up into an off-screen scene with a recording view model behind it, then
 * measures its layout and clicks its controls. The fixture joins the two through the context
 * property emailVm, which has to be set before SetUp loads the QML. Time is virtual and the
 * platform identity is fixed to macOS for each test.
 */
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/email_support/EmailSupportVM.h"
#include "app/ui/menu/testing/ScreenScene.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/theme/AppColors.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin is left out of the binary unless something refers to it; these
// macros make that reference, and without them the QML imports would not resolve.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_EmailSupportPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::menu {
namespace {

using common::presentation::AppColors;
using common::utils::Platform;

// Stands in for the real view model: it writes down each action's name in the order received and
// carries none of them out.
class RecordingEmailSupportVM final : public EmailSupportVM {
public:
    explicit RecordingEmailSupportVM(QString address)
        : EmailSupportVM(common::component::contextStub(), EmailSupportState{std::move(address)})
    {
    }
    void sendAction(EmailSupportAction action) override { actions.append(toString(action)); }
    QStringList actions;
};

class EmailSupportPopUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test looks for items in a
        // scene that did not load; the QML errors are printed with it.
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Menu.EmailSupport
            Rectangle { color: AppColors.black2
                EmailSupportPopUp { objectName: "popUp"; x: 24; y: 24; availableWidth: 400; vm: emailVm } })"))
            << scene->errors().toStdString();
        // Settles the scene on the virtual clock, so measuring and clicking start from a finished
        // layout.
        scene.settle(*clock);
    }

    // Members are built in this order and destroyed in reverse: the clock exists before everything
    // else, and the scene goes away before the view model its QML points to.
    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<const app::testing::PlatformIdentity> identity = app::testing::useIdentity(Platform::MacOS);
    RecordingEmailSupportVM vm{QStringLiteral("support@tanvex.example")};
    testing::ScreenScene scene{QSize(400, 420)};
    // Only the side effect of this initializer matters. It runs after vm and scene are built and
    // before SetUp, which is when the QML first looks up emailVm.
    [[maybe_unused]] bool contextSet = [this] {
        scene->engine().rootContext()->setContextProperty("emailVm", &vm);
        return true;
    }();
};

TEST_F(EmailSupportPopUpTest, ShowsTheBadgeTitleAddressAndBothButtonsInOrder)
{
    const QImage image = scene->grab();
    // Saved before the checks, so a failing run still leaves a picture to look at.
    scene->save(image, QStringLiteral("email_support.png"));
    EXPECT_EQ(scene->find("emailSupportTitle")->property("text").toString(),
              QStringLiteral("Email contact information"));
    EXPECT_EQ(scene->find("emailSupportAddress")->property("text").toString(),
              QStringLiteral("support@tanvex.example"));
    EXPECT_EQ(testing::ScreenScene::labelOf(scene->find("emailSupportCopy")), QStringLiteral("Copy support email"));
    EXPECT_EQ(testing::ScreenScene::labelOf(scene->find("emailSupportOpen")), QStringLiteral("Contact via email"));

    // All rectangles are in scene coordinates, so edges of items with different parents can be
    // subtracted directly.
    const QRectF panel = testing::ScreenScene::sceneRect(scene->find("popUp"));
    const QRectF icon = testing::ScreenScene::sceneRect(scene->find("emailSupportIcon"));
    const QRectF title = testing::ScreenScene::sceneRect(scene->find("emailSupportTitle"));
    const QRectF address = testing::ScreenScene::sceneRect(scene->find("emailSupportAddress"));
    // The buttons are measured by their inner buttonBody item, not by the outer control, whose
    // bounds may differ.
    const QRectF copy =
        testing::ScreenScene::sceneRect(scene->find("emailSupportCopy")->findChild<QQuickItem*>("buttonBody"));
    const QRectF open =
        testing::ScreenScene::sceneRect(scene->find("emailSupportOpen")->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(icon.size(), QSizeF(80, 80));
    EXPECT_DOUBLE_EQ(icon.center().x(), panel.center().x());
    // The vertical checks chain from the panel's top to its bottom: 48 + 80 + 20 + 4 + 20 + 46 +
    // 12 + 46 + 24 = 300, plus the heights of the title and the address. A changed gap therefore
    // also changes the panel's height.
    EXPECT_DOUBLE_EQ(icon.top() - panel.top(), 48) << "below the close row";
    EXPECT_DOUBLE_EQ(title.top() - icon.bottom(), 20);
    EXPECT_DOUBLE_EQ(address.top() - title.bottom(), 4);
    EXPECT_DOUBLE_EQ(copy.top() - address.bottom(), 20);
    EXPECT_DOUBLE_EQ(open.top() - copy.bottom(), 12);
    EXPECT_DOUBLE_EQ(panel.bottom() - open.bottom(), 24);
    // Equal margins of 24 on both sides fix each button's width at the panel's width less 48.
    for (const QRectF& button : {copy, open}) {
        EXPECT_DOUBLE_EQ(button.height(), 46);
        EXPECT_DOUBLE_EQ(button.left() - panel.left(), 24);
        EXPECT_DOUBLE_EQ(panel.right() - button.right(), 24);
    }
    // The badge: the frosted bg2 circle around the tinted icon.
    const QPointF edge = icon.topLeft() + QPointF(40, 8);
    // The sample point is centred across the 80 wide badge and 8 below its top, so it falls inside
    // the circle but near its rim, away from the icon in the middle. Only rgb is compared, leaving
    // alpha out.
    EXPECT_EQ(image.pixelColor(edge.toPoint()).rgb(), AppColors::Default.bg2.toQColor().rgb());
}

TEST_F(EmailSupportPopUpTest, EachControlSendsItsAction)
{
    scene->click(scene->find("emailSupportCopy"));
    scene->click(scene->find("emailSupportOpen"));
    scene->click(scene->find("emailSupportClose"));
    // Comparing the whole list also catches an action sent twice or in the wrong order. The pop-up
    // survives the Close click because the recorder does nothing with it.
    EXPECT_EQ(vm.actions, QStringList({QStringLiteral("Copy"), QStringLiteral("OpenEmail"), QStringLiteral("Close")}));
}

} // namespace
} // namespace tanvex::app::ui::menu
