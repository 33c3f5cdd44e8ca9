// The questionnaire's screens and its warning pop-up offscreen, with view models that record what
// they are sent, in the English texts. Pictures go to the test's output folder: look at them.
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/component/ComponentContext.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_App_Ui_Support_QuestionnairePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Ui_Support_Questionnaire_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Ui_Support_Questionnaire_ViewModelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_ChangeLanguagePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Navigation_PopUpPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Theme_AccentPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)

namespace tanvex::app::ui::support {
namespace {

using common::questionnaire::SupportQuestionRequest;

// A node without options and with English text only; its depth keeps the default until a caller
// sets it. A null description leaves the field absent, which is not the same as an empty text.
SupportQuestionRequest node(const char* id, const char* en, std::optional<QString> tag = std::nullopt,
                            const char* description = nullptr)
{
    SupportQuestionRequest r;
    r.id = QString::fromLatin1(id);
    r.text.insert(QStringLiteral("en"), QString::fromUtf8(en));
    if (description) {
        common::utils::TextVariantContainer d;
        d.insert(QStringLiteral("en"), QString::fromUtf8(description));
        r.description = d;
    }
    r.tag = std::move(tag);
    return r;
}

// One of the three options is tagged, so the button label depends on the choice; one has a
// description and two have none. The id `other_usage_issues` is among otherOptionIds().
SupportQuestionRequest levelOne()
{
    SupportQuestionRequest root = node("root", "Contact support");
    root.instruction =
        common::utils::TextVariantContainer::singleValueStringContainer(QStringLiteral("What do you need help with?"));
    root.options = {node("connection", "Connection problems", std::nullopt, "The VPN does not connect or drops"),
                    node("payment", "Payment and subscription", QStringLiteral("payment")),
                    node("other_usage_issues", "Other issues")};
    return root;
}

// Every option has a tag, so the button says finish whichever is chosen, even with none.
SupportQuestionRequest levelTwo()
{
    SupportQuestionRequest connection = node("connection", "Connection problems");
    // The "2. " before the title comes from this number.
    connection.depth = 2;
    connection.options = {node("slow", "The connection is slow", QStringLiteral("slow")),
                          node("drops", "The connection drops", QStringLiteral("drops")),
                          node("other_connection_issues", "Other issues", QStringLiteral("other_connection"))};
    return connection;
}

// The language switcher with its list open; counts the requests to close it.
class OpenLanguageVM final : public account::ChangeLanguageVM {
public:
    // The state is open from the start, so that the first draw already shows the list.
    OpenLanguageVM()
        : ChangeLanguageVM(common::component::contextStub(), [] {
              return account::ChangeLanguageState(true, true, account::countriesFor(QStringLiteral("en")));
          })
    {
    }
    void sendAction(account::ChangeLanguageAction action) override
    {
        // Other actions are ignored and leave the count as it is.
        closes += std::holds_alternative<account::ChangeLanguageAction::CloseLanguage>(action.kind) ? 1 : 0;
    }
    int closes = 0;
};

// A level drawn from `request` whose actions are recorded.
class RecordingVM final : public SupportQuestionnaireVM {
public:
    // Two models share the request: the base gets the level's state with the choice already
    // applied, while the preview supplies the language switcher, according to `showLanguage`,
    // unless `language` is set. Both use English.
    RecordingVM(const SupportQuestionRequest& request, bool showLanguage, const QString& selectedId)
        : SupportQuestionnaireVM(common::component::contextStub(),
                                 [&] {
                                     const auto level = questionnaireLevel(request, QStringLiteral("en"),
                                                                           common::presentation::Callback([] {}));
                                     // selecting() gives the marked options and withQuestions()
                                     // rebuilds the state, so the button's label and enabled flag
                                     // follow. An empty id matches none of the options used here.
                                     return level.withQuestions(selecting(level.questions(), selectedId));
                                 }),
          m_preview(common::presentation::makeViewModel<Preview>(nullptr, request, QStringLiteral("en"), showLanguage))
    {
    }
    [[nodiscard]] std::shared_ptr<account::ChangeLanguageVM> changeLanguageVM() const override
    {
        return language ? language : m_preview->changeLanguageVM();
    }
    // The switcher the screen gets instead of the preview's, when set before it is drawn.
    std::shared_ptr<OpenLanguageVM> language;
    void sendAction(SupportQuestionnaireAction action) override
    {
        using A = SupportQuestionnaireAction;
        // SelectOption is the one kind that carries data, so its id goes into the record, as in
        // "SelectOption(drops)".
        if (const auto* s = std::get_if<A::SelectOption>(&action.kind)) {
            sent.append(QStringLiteral("SelectOption(") + s->id + u')');
        } else if (std::holds_alternative<A::Continue>(action.kind)) {
            sent.append(QStringLiteral("Continue"));
        } else if (std::holds_alternative<A::WarningPopUpContinue>(action.kind)) {
            sent.append(QStringLiteral("WarningPopUpContinue"));
        } else {
            // The last kind left is the cancel; a kind added to the variant would be recorded
            // under this name too, until it gets its own branch.
            sent.append(QStringLiteral("WarningPopUpCancel"));
        }
    }
    QStringList sent;

private:
    // Kept for the life of this model, since changeLanguageVM() falls back to it.
    std::shared_ptr<Preview> m_preview;
};

class SupportQuestionnaireUiTest : public ::testing::Test {
protected:
    void SetUp() override { servers::testing::useIdentity(false); }
    void TearDown() override
    {
        // The scene's QML is bound to the view model, so the scene must go first.
        scene.reset();
        vm.reset();
    }
    void open(const SupportQuestionRequest& request, bool showLanguage, const QString& selectedId = {},
              std::shared_ptr<OpenLanguageVM> language = nullptr)
    {
        // Drops an earlier scene before the view model it shows is replaced below.
        scene.reset();
        vm = common::presentation::makeViewModel<RecordingVM>(request, showLanguage, selectedId);
        vm->language = std::move(language);
        scene = std::make_unique<servers::testing::ServersScene>(*clock, QSize(400, 800));
        // The name must match `questionnaireVm` in the QML below; the scene gets a raw pointer, so
        // the fixture keeps the view model alive.
        scene->expose(QStringLiteral("questionnaireVm"), vm.get());
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.App.Ui.Support.Questionnaire
            Item { SupportQuestionnaireScreen { anchors.fill: parent; vm: questionnaireVm } })"));
        (void)scene->settledGrab();
    }
    [[nodiscard]] QQuickItem* find(const QString& name) const { return scene->find(name); }
    [[nodiscard]] QString text(const QString& name) const { return find(name)->property("text").toString(); }
    // The label is looked up under its own button, since the pop-up's buttons use the same object
    // name for theirs.
    [[nodiscard]] QString buttonLabel() const
    {
        return find(QStringLiteral("questionnaireButton"))
            ->findChild<QQuickItem*>(QStringLiteral("buttonLabel"))
            ->property("text")
            .toString();
    }

    // Declared first so that it outlives the view model and the scene, which is built on it.
    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<RecordingVM> vm;
    std::unique_ptr<servers::testing::ServersScene> scene;
};

TEST_F(SupportQuestionnaireUiTest, TheFirstLevelNumbersItsQuestionAndOffersTheLanguage)
{
    open(levelOne(), true);
    // Depth 1 gives the "1. "; the rest is the node's instruction, while the node's own text goes
    // to the toolbar.
    EXPECT_EQ(text("questionnaireTitle"), QStringLiteral("1. What do you need help with?"));
    // The instruction already serves as the title, so the second line has nothing to show.
    EXPECT_FALSE(find("questionnaireInstruction")->isVisible());
    EXPECT_TRUE(find("languageButton")->isVisible());
    // Nothing chosen: the button is off and a press sends nothing.
    QQuickItem* button = find("questionnaireButton");
    EXPECT_FALSE(button->isEnabled());
    // Two of the three options have no tag and none is chosen, so the label is the continue one,
    // which reads "Confirm Selection" in English.
    EXPECT_EQ(buttonLabel(), QStringLiteral("Confirm Selection"));
    // Clicks the inner body, where a press would land, to prove that the disabled state blocks it.
    scene->scene().click(button->findChild<QQuickItem*>(QStringLiteral("buttonBody")));
    EXPECT_TRUE(vm->sent.isEmpty());
    // A row without a description is still 60 dp high; one with it shows it below its text.
    EXPECT_DOUBLE_EQ(find("questionOption_payment")->height(), 60.0);
    EXPECT_FALSE(find("questionOption_payment")->findChild<QQuickItem*>("questionOptionDescription")->isVisible());
    EXPECT_TRUE(find("questionOption_connection")->findChild<QQuickItem*>("questionOptionDescription")->isVisible());
    scene->save(scene->settledGrab(), QStringLiteral("questionnaire_level1.png"));

    scene->scene().click(find("questionOption_connection"));
    EXPECT_EQ(vm->sent, QStringList{"SelectOption(connection)"});
}

TEST_F(SupportQuestionnaireUiTest, ATapOnTheBottomPanelBesideItsButtonClosesTheLanguageList)
{
    // Held by the test as well, so its count can be read after the screen has used it.
    const auto language = common::presentation::makeViewModel<OpenLanguageVM>();
    open(levelOne(), true, {}, language);
    QQuickItem* bottom = find("layoutBottomBar");
    QQuickItem* button = find("questionnaireButton")->findChild<QQuickItem*>(QStringLiteral("buttonBody"));
    // Both pointers are dereferenced below, so a failed lookup must stop the test here.
    ASSERT_TRUE(bottom && button);
    ASSERT_GT(bottom->height(), 0);
    scene->save(scene->settledGrab(), QStringLiteral("questionnaire_language_open.png"));
    // The panel's corner, in the button's padding: nothing there takes the tap.
    const QPointF corner(4, 4);
    // Maps the button's rectangle into the panel's coordinates to make sure that (4, 4) lies
    // outside it; a changed padding could otherwise turn this into a tap on the button.
    ASSERT_FALSE(button->mapRectToItem(bottom, QRectF(0, 0, button->width(), button->height())).contains(corner));
    scene->scene().click(bottom, corner);
    EXPECT_EQ(language->closes, 1);
    // The confirm button while it is off (nothing chosen yet) takes no tap either.
    ASSERT_FALSE(find("questionnaireButton")->isEnabled());
    scene->scene().click(button);
    // The count of 2 is this tap's close request added to the first one: the disabled button did
    // not swallow the tap.
    EXPECT_EQ(language->closes, 2);
    EXPECT_TRUE(vm->sent.isEmpty());
}

TEST_F(SupportQuestionnaireUiTest, ADeeperLevelWithAChoiceHasNoLanguageButtonAndSendsContinue)
{
    // A tagged option is chosen beforehand, so the screen opens with its button on.
    open(levelTwo(), false, QStringLiteral("drops"));
    EXPECT_TRUE(text("questionnaireTitle").startsWith(QStringLiteral("2. ")));
    EXPECT_FALSE(find("languageButton")->isVisible());
    QQuickItem* button = find("questionnaireButton");
    EXPECT_TRUE(button->isEnabled());
    // All three options are tagged, and so is the chosen one: either is enough for the finish
    // label.
    EXPECT_EQ(buttonLabel(), QStringLiteral("Finish and Submit"));
    // The chosen row's check mark has its dark centre; the others are plain.
    EXPECT_TRUE(find("questionOption_drops")->findChild<QQuickItem*>("optionCheckCentre")->isVisible());
    EXPECT_FALSE(find("questionOption_slow")->findChild<QQuickItem*>("optionCheckCentre")->isVisible());
    scene->save(scene->settledGrab(), QStringLiteral("questionnaire_level2.png"));

    // The row is chosen already; the tap is still reported, and deciding what it means is left to
    // the view model.
    scene->scene().click(find("questionOption_drops"));
    scene->scene().click(button->findChild<QQuickItem*>(QStringLiteral("buttonBody")));
    EXPECT_EQ(vm->sent, (QStringList{"SelectOption(drops)", "Continue"}));
}

TEST_F(SupportQuestionnaireUiTest, TheWarningSendsCancelFromItsButtonAndCloseControlContinueFromTheOther)
{
    // The pop-up is drawn without its screen, so this test makes its own view model and a lower
    // scene, 520 high, instead of calling open().
    vm = common::presentation::makeViewModel<RecordingVM>(levelTwo(), false, QStringLiteral("other_connection_issues"));
    scene = std::make_unique<servers::testing::ServersScene>(*clock, QSize(400, 520));
    scene->expose(QStringLiteral("questionnaireVm"), vm.get());
    ASSERT_TRUE(scene->load(R"(import QtQuick
        import Tanvex.App.Ui.Support.Questionnaire
        import Tanvex.Presentation.Theme
        Rectangle { color: AppColors.black2
            SupportQuestionnaireOtherOptionWarningPopUp { objectName: "popUp"; x: 24; y: 24; availableWidth: 352
                vm: questionnaireVm } })"));
    (void)scene->settledGrab();
    EXPECT_EQ(text("popUpTitle"), QStringLiteral("\"Other issues\" selected"));
    EXPECT_TRUE(text("popUpDescription").startsWith(QStringLiteral("Note: selecting a specific issue")));
    // The primary button is the way back to the options; going on is the secondary one.
    QQuickItem* primary = find("popUpPrimary");
    QQuickItem* secondary = find("popUpSecondary");
    EXPECT_EQ(primary->findChild<QQuickItem*>("buttonLabel")->property("text").toString(),
              QStringLiteral("Return to Options"));
    EXPECT_EQ(secondary->findChild<QQuickItem*>("buttonLabel")->property("text").toString(),
              QStringLiteral("Finish and Submit"));
    scene->save(scene->settledGrab(), QStringLiteral("questionnaire_other_option_warning.png"));

    // Cancel comes from two controls and continue from one, so the three taps must give two equal
    // entries and then the other.
    scene->scene().click(primary->findChild<QQuickItem*>("buttonBody"));
    scene->scene().click(find("popUpClose"));
    scene->scene().click(secondary->findChild<QQuickItem*>("buttonBody"));
    EXPECT_EQ(vm->sent, (QStringList{"WarningPopUpCancel", "WarningPopUpCancel", "WarningPopUpContinue"}));
}

} // namespace
} // namespace tanvex::app::ui::support
