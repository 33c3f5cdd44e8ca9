/*
 * Loads the ShareScreen QML offscreen and checks what is drawn, how the tab switch moves and which
 * actions are sent. Each test opens the screen over a recording view model, then pushes a state
 * with show or clicks an item, lets the virtual clock run, and looks items up by object name. The
 * recording view model never changes its own state on an action, so a click alone leaves the shown
 * tab as it is and the test has to push the next state itself. Final layouts are read after
 * settling, while the motion tests stop after a few frames to catch the switch half way.
 */
#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/logout/model/InfoToolbarAction.h"
#include "app/ui/share/tests/ShareScreenFixture.h"
#include "common/presentation/theme/AppColors.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

// With static linking, a QML module's plugin is kept only if something refers to it, so a module
// imported by the screen needs its line here or the load can fail. The macro has to stand outside
// any namespace.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_SharePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Share_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Share_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Share_InstructionsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_EmailSupportPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_TabsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)

namespace tanvex::app::ui::share {
namespace {

using common::presentation::AppColors;
using Tab = ShareState::Tab;

// Takes the toolbar from the preview state and replaces just the code and the selected tab, so two
// samples with the same arguments differ in nothing a test would notice.
ShareState sample(Tab tab, QString code = QStringLiteral("123456"))
{
    const ShareState preview = ShareVM::Preview::sampleState();
    ShareState state(preview.toolbar(), ShareState::initialTabs(), std::move(code));
    return state.withSelectedTab(tab);
}

// Adds the view model to the scene fixture; the scene refers to it by raw pointer, so the scene
// has to be destroyed first.
class ShareScreenTest : public testing::ShareSceneTest {
protected:
    // The base destructor also drops the scene, but it runs after this class's members are gone,
    // which would be too late for vm. So the scene is reset here and its deferred deletes are
    // flushed while the view model is still alive.
    ~ShareScreenTest() override
    {
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.reset();
    }
    // May be called several times in one test, each call building a new view model and scene, so
    // item pointers from an earlier call must not be used afterwards. A failed load only returns
    // from loadScene, which is why callers wrap this in ASSERT_NO_FATAL_FAILURE.
    void open(const ShareState& state, QSize size = {400, 800}, QHash<QString, QString> texts = {})
    {
        vm = std::make_unique<testing::RecordingShareVM>(state);
        loadScene(size, R"(import QtQuick
            import Tanvex.Ui.Share
            ShareScreen { vm: shareVM })",
                  std::move(texts), [this](testing::QmlTestScene& s) {
                      // Set before the QML loads, so that `vm: shareVM` resolves on its first
                      // evaluation. The context does not take ownership.
                      s.engine().rootContext()->setContextProperty("shareVM", vm.get());
                  });
    }
    QQuickItem* card() { return scene().find("shareCard"); }
    // The tab contents in the card now, each with its slot (which carries the motion).
    QList<QQuickItem*> contents() { return all("shareTabContent"); }
    // Searches direct children only and gives an empty string when there is no title, so a
    // contains check on the result is then false.
    QString titleOf(QQuickItem* content)
    {
        for (QQuickItem* child : content->childItems()) {
            if (child->objectName() == QLatin1String("shareTitle")) {
                return child->property("text").toString();
            }
        }
        return {};
    }

    std::unique_ptr<testing::RecordingShareVM> vm;
};

TEST_F(ShareScreenTest, OpensOnTheAffiliateTabWithItsTitleRulesHintAndSupportButton)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate)));
    const QImage image = scene().grab();
    scene().save(image, QStringLiteral("share_affiliate.png"));

    // One content is expected because loading has already settled, leaving no switch running.
    ASSERT_EQ(contents().size(), 1);
    const QString title = titleOf(contents().first());
    EXPECT_TRUE(title.contains(QStringLiteral("<span style=\"color:%1\">and enjoy generous commission</span>")
                                   .arg(AppColors::Default.accent1.toQColor().name())))
        << title.toStdString();
    for (const char* step : {"shareInstruction1", "shareInstruction2", "shareInstruction3"}) {
        EXPECT_NE(visible(step), nullptr) << step;
    }
    ASSERT_NE(visible("affiliateHint"), nullptr);
    EXPECT_EQ(scene().find("shareMainButton")->property("text").toString(), "Contact support");
    EXPECT_FALSE(scene().find("shareSecondaryButton")->isVisible());
    // Hidden is not enough: the height must be zero too, so that the absent button takes no room
    // in the card.
    EXPECT_EQ(scene().find("shareSecondaryButton")->height(), 0);
    const auto* picture = qobject_cast<common::images::DataImageWithBrush*>(visible("shareImagePicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->requestedSource().contains(u"affiliate_image")) << picture->requestedSource().toStdString();
    // The picture stands on the card.
    EXPECT_NEAR(sceneRect(visible("shareImagePicture")).bottom(), sceneRect(card()).top(), 1.0);
    // The card: bg2 inside its border.
    const QRectF c = sceneRect(card());
    // Scene coordinates are used directly as image pixels, which fits a grab with one pixel per
    // unit. The image was taken before the checks above and shows the settled screen.
    EXPECT_EQ(image.pixelColor(int(c.left()) + 30, int(c.bottom()) - 3), AppColors::Default.bg2.toQColor());
}

TEST_F(ShareScreenTest, AHintThatFitsBesideItsIconIs50HighWithA10Radius)
{
    // The short text replaces the default one, which wraps at this width, as the next test shows.
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate), {400, 800},
                                 {{QStringLiteral("affiliate_rule_support_hint"), QStringLiteral("Need more info?")}}));
    QQuickItem* hint = visible("affiliateHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_DOUBLE_EQ(scene().find("affiliateHintBox")->height(), 50);
    EXPECT_DOUBLE_EQ(hint->property("cornerRadius").toDouble(), 10);
    EXPECT_NEAR(sceneRect(scene().find("affiliateHintBox")).top() - sceneRect(visible("shareInstruction3")).bottom(),
                12, 0.5);
}

TEST_F(ShareScreenTest, AHintThatWrapsIsTallerWithAProportionalRadius)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate)));
    const double height = scene().find("affiliateHintBox")->height();
    EXPECT_GT(height, 50) << "the English hint wraps at this width";
    // The radius is a fifth of the height: a box of 70 would get 14, and the unwrapped box of 50
    // gets the 10 checked above.
    EXPECT_DOUBLE_EQ(visible("affiliateHint")->property("cornerRadius").toDouble(), height / 5);
}

TEST_F(ShareScreenTest, SwitchingToTheReferralTabMovesBothContentsRightWhileShrunkenAndDimmed)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate)));
    const QRectF cardRect = sceneRect(card());
    vm->show(sample(Tab::Share));
    // Six frames of 16 ms put the clock 96 ms into the switch, when both contents are still drawn.
    frames(6);
    scene().save(scene().grab(), QStringLiteral("share_switch.png"));

    const QList<QQuickItem*> both = contents();
    ASSERT_EQ(both.size(), 2) << "both contents are drawn while the switch runs";
    QQuickItem* entering = nullptr;
    QQuickItem* leaving = nullptr;
    // The contents are told apart by title, not by list order. If both titles matched or neither
    // did, one pointer would stay null and the asserts below would stop the test.
    for (QQuickItem* content : both) {
        (titleOf(content).contains(u"for free") ? entering : leaving) = content;
    }
    ASSERT_NE(entering, nullptr);
    ASSERT_NE(leaving, nullptr);
    for (QQuickItem* content : both) {
        // Opacity and scale are set on the slot around the content, so the content's own values
        // would not show the motion.
        const QQuickItem* slot = content->parentItem();
        EXPECT_GE(slot->opacity(), 0.3);
        EXPECT_LE(slot->opacity(), 1.0);
        EXPECT_GE(slot->scale(), 0.85);
        EXPECT_LE(slot->scale(), 1.0);
    }
    // The new content comes from the left, the old one goes to the right.
    const double enteringX = sceneRect(entering).center().x();
    // Both positions are stored as numbers, because the frames run below move the items they were
    // read from.
    const double leavingX = sceneRect(leaving).center().x();
    EXPECT_LT(enteringX, cardRect.center().x());
    EXPECT_GT(leavingX, cardRect.center().x());
    frames(3);
    EXPECT_GT(sceneRect(entering).center().x(), enteringX) << "moving right";
    EXPECT_GT(sceneRect(leaving).center().x(), leavingX) << "moving right";
    // The state already says Share at this point, so the old texts must not follow the state while
    // their content is leaving.
    EXPECT_TRUE(titleOf(leaving).contains(u"generous commission")) << "the leaving content keeps its texts";

    // After this only one content is left, so the entering and leaving pointers are not used
    // again.
    settleAll();
    ASSERT_EQ(contents().size(), 1);
    EXPECT_EQ(scene().find("shareMainButton")->property("text").toString(), "Share link");
    QQuickItem* secondary = scene().find("shareSecondaryButton");
    EXPECT_TRUE(secondary->isVisible());
    EXPECT_DOUBLE_EQ(secondary->height(), 16 + 52) << "grown to its full height";
    EXPECT_EQ(visible("affiliateHint"), nullptr);
    const auto* picture = qobject_cast<common::images::DataImageWithBrush*>(visible("shareImagePicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->requestedSource().contains(u"share_image")) << picture->requestedSource().toStdString();
    scene().save(scene().grab(), QStringLiteral("share_referral.png"));
}

TEST_F(ShareScreenTest, BackToTheAffiliateTabMovesLeftAndCollapsesTheQRButton)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share)));
    const QRectF cardRect = sceneRect(card());
    QQuickItem* secondary = scene().find("shareSecondaryButton");
    // Read while the referral tab is settled, as the full height that the collapse is measured
    // against.
    const double full = secondary->height();
    vm->show(sample(Tab::Affiliate));
    frames(6);
    for (QQuickItem* content : contents()) {
        const bool isNew = titleOf(content).contains(u"generous commission");
        // One comparison covers both contents: the new one must be right of the card's centre
        // (true equals true) and the old one must not be (false equals false).
        EXPECT_EQ(sceneRect(content).center().x() > cardRect.center().x(), isNew) << "the new one comes from the right";
    }
    // Strictly between zero and full shows that the height is animated and does not jump to its
    // end.
    EXPECT_LT(secondary->height(), full);
    EXPECT_GT(secondary->height(), 0);
    EXPECT_LT(secondary->opacity(), 1);
    // It shrinks towards its centre line: the button stays centred in what is left.
    const QQuickItem* button = scene().find("shareQrButton");
    EXPECT_NEAR(sceneRect(button).center().y(), sceneRect(secondary).center().y(), 1.0);
    settleAll();
    EXPECT_FALSE(secondary->isVisible());
}

TEST_F(ShareScreenTest, ANewCodeOnTheShownTabRedrawsTheStepInPlace)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share, QStringLiteral("111"))));
    // Kept to compare identity later: the same item must survive the new code, not be rebuilt with
    // equal contents.
    QQuickItem* before = contents().first();
    vm->show(sample(Tab::Share, QStringLiteral("98765")));
    // Only 32 ms pass, so a switch started by mistake would still show two contents here.
    frames(2);
    ASSERT_EQ(contents().size(), 1) << "no switch";
    EXPECT_EQ(contents().first(), before);
    QQuickItem* step3 = visible("shareInstruction3");
    const auto labels = step3->findChildren<QQuickItem*>(QStringLiteral("instructionLabel"));
    ASSERT_EQ(labels.size(), 1);
    const QString text = labels.first()->property("text").toString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("Your invitation code: <span style=\"font-weight:600;color:#ffffff\">98765</span>")))
        << text.toStdString();
}

TEST_F(ShareScreenTest, EveryTapSendsItsAction)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate)));
    // On the affiliate tab, tab0 is the referral tab. The click is recorded but not applied, so
    // the main button below still acts for the affiliate tab.
    scene().click(scene().find("tab0"));
    EXPECT_EQ(vm->actions, QStringList{"SelectTab(tab=Share)"});
    vm->actions.clear();

    scene().click(scene().find("shareMainButton"));
    scene().click(visible("shareCopyClickable"));
    // A repeated tap must be sent again, not merged with the first.
    scene().click(visible("shareCopyClickable"));
    EXPECT_EQ(vm->actions, (QStringList{"AffiliateSupport", "CopyCode", "CopyCode"}));

    vm->show(sample(Tab::Share));
    // Clicks go to where items are drawn, so the switch has to finish before the next ones.
    settleAll();
    vm->actions.clear();
    scene().click(scene().find("shareMainButton"));
    scene().click(scene().find("shareQrButton"));
    scene().click(visible("shareCopyClickable"));
    EXPECT_EQ(vm->actions, (QStringList{"ShareNow", "ShareQR", "CopyCode"}))
        << "the main button sends the action of the tab shown now";
}

TEST_F(ShareScreenTest, OnlyTheThirdStepCarriesTheCopyButtonOnBothTabs)
{
    for (const Tab tab : {Tab::Affiliate, Tab::Share}) {
        ASSERT_NO_FATAL_FAILURE(open(sample(tab)));
        const QList<QQuickItem*> buttons = all("shareCopyButton");
        // Only visible items are counted, so this also rules out a copy button on steps one and
        // two.
        ASSERT_EQ(buttons.size(), 1);
        QQuickItem* step3 = visible("shareInstruction3");
        EXPECT_TRUE(step3->isAncestorOf(buttons.first()));
        // Right after the text, not at the row's far end, top-aligned with the badge.
        const auto texts = step3->findChildren<QQuickItem*>(QStringLiteral("instructionText"));
        ASSERT_EQ(texts.size(), 1);
        EXPECT_NEAR(sceneRect(buttons.first()).left(), sceneRect(texts.first()).right(), 0.5);
        // The offset is read from the row, so the check holds for either step gap.
        EXPECT_NEAR(sceneRect(buttons.first()).top(),
                    sceneRect(step3).top() + step3->property("itemPadding").toDouble(), 0.5);
    }
}

TEST_F(ShareScreenTest, TheStepGapIs8OnAWindowBelow720AndElse16)
{
    // The two heights sit on either side of the limit: 719 gives 8 and 720 already gives 16.
    for (const auto& [height, gap] : {std::pair{719, 8.0}, std::pair{720, 16.0}}) {
        ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share), {400, height}));
        for (const char* step : {"shareInstruction1", "shareInstruction2", "shareInstruction3"}) {
            QQuickItem* row = visible(step);
            ASSERT_NE(row, nullptr);
            EXPECT_DOUBLE_EQ(row->property("itemPadding").toDouble(), gap) << height << " " << step;
            // The property alone would not prove that the gap is applied, so the position of the
            // row's first child is checked as well.
            EXPECT_DOUBLE_EQ(row->childItems().first()->y(), gap) << height << " " << step;
        }
    }
}

TEST_F(ShareScreenTest, AShortWindowTakesTheHeightFromThePictureFirst)
{
    // Both windows are short, so the steps keep one gap.
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share), {400, 700}));
    // Copied as plain numbers, since the next open replaces the items.
    const double cardHeight = card()->height();
    const double picture = scene().find("shareImage")->height();
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share), {400, 600}));
    EXPECT_DOUBLE_EQ(card()->height(), cardHeight);
    // The window lost 700 - 600 = 100, and all of it must come out of the picture while the card
    // keeps its height.
    EXPECT_NEAR(scene().find("shareImage")->height(), picture - 100, 1.0);
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Share), {400, 300}));
    // The picture's height stops at zero and does not go negative, and the card still does not
    // shrink.
    EXPECT_EQ(scene().find("shareImage")->height(), 0) << "nothing is left for it";
    EXPECT_DOUBLE_EQ(card()->height(), cardHeight);
}

TEST_F(ShareScreenTest, TheCardIsCappedAt450OnAWideWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate), {1000, 800}));
    EXPECT_DOUBLE_EQ(card()->width(), 450);
    EXPECT_DOUBLE_EQ(scene().find("buttonBody")->width(), 400) << "the buttons keep their own cap";
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate), {400, 800}));
    // Here the window decides: 400 - 32 = 368 is below the cap of 450.
    EXPECT_DOUBLE_EQ(card()->width(), 400 - 32);
}

TEST_F(ShareScreenTest, TheScreenAnswersTheAnchorRequestWithTheInfoButton)
{
    ASSERT_NO_FATAL_FAILURE(open(sample(Tab::Affiliate)));
    vm->askForTheAnchor();
    // 320 ms of frames give the screen time to answer; exactly one action must come back.
    frames(20);
    ASSERT_EQ(vm->actions.size(), 1);
    EXPECT_TRUE(vm->actions.first().startsWith(u"AffiliateInstructionAccentReady(info=AccentInfo("))
        << vm->actions.first().toStdString();
    QQuickItem* info = nullptr;
    for (QQuickItem* button : all("toolbarButton")) {
        // Picks the rightmost toolbar button, which is the info button; the order of the list does
        // not matter.
        if (!info || sceneRect(button).x() > sceneRect(info).x()) {
            info = button;
        }
    }
    ASSERT_NE(info, nullptr);
    const QRectF at = sceneRect(info);
    // The anchor is reported in device pixels, so the scene position is scaled: x = 340 at a ratio
    // of 2 is expected as 680.
    const double dpr = scene().window().effectiveDevicePixelRatio();
    EXPECT_TRUE(
        vm->actions.first().contains(QStringLiteral("imageTopStart=(%1, %2)").arg(at.x() * dpr).arg(at.y() * dpr)))
        << vm->actions.first().toStdString();
}

} // namespace
} // namespace tanvex::app::ui::share
