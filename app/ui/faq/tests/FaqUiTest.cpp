// The FAQ screen's QML offscreen with a view model that records what it is sent, in the English
// texts of the catalogue (a key without one has no text). Pictures go to the test's output folder:
// look at them.
#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/texts/AppTextsQml.h"
#include "app/ui/faq/viewmodels/FaqVM.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/utils/StringUtils.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Ui_FaqPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Faq_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Faq_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_IconsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ViewModelPlugin)

namespace tanvex::app::ui::faq {
namespace {

// The desktop's questions; the actions it is sent are recorded.
class RecordingVM final : public FaqVM {
public:
    RecordingVM()
        : FaqVM(
              [] {
                  return buildFaqState(QStringLiteral("help@site.test"), common::presentation::Callback([] {}),
                                       common::utils::Platform::MacOS);
              },
              common::component::contextStub())
    {
    }
    void sendAction(FaqAction action) override { sent.append(toString(action)); }
    QStringList sent;
};

class FaqUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        servers::testing::useIdentity(false);
        vm = common::presentation::makeViewModel<RecordingVM>();
        ASSERT_TRUE(loadScene(R"(import QtQuick
            import Tanvex.Ui.Faq
            Item { FaqScreen { objectName: "faq"; anchors.fill: parent; vm: faqVm } })"));
        (void)scene->settledGrab();
    }
    // A new scene of `qml` at `size` with the view model as `faqVm`.
    bool loadScene(const QByteArray& qml, QSize size = QSize(400, 800))
    {
        scene.reset();
        scene = std::make_unique<servers::testing::ServersScene>(*clock, size);
        // The catalogue's English texts; a key it lacks has none.
        static const QHash<QString, QString> english = [] {
            QHash<QString, QString> table;
            for (const auto& [entry, text] : testStrings()) {
                table.insert(QString(key(entry)), text);
            }
            return table;
        }();
        AppTextsQml::provideFor(&scene->scene().engine(),
                                LocaleResTextResolver([](const QString& k, const QString&, const QStringList& args) {
                                    return common::utils::formatTemplate(english.value(k), args);
                                }));
        scene->expose(QStringLiteral("faqVm"), vm.get());
        return scene->load(qml);
    }
    void TearDown() override
    {
        scene.reset(); // before the view model it shows
        vm.reset();
    }

    [[nodiscard]] QQuickItem* list() const { return scene->find(QStringLiteral("faqList")); }
    // The delegate of the list at `position`, made or not.
    [[nodiscard]] QQuickItem* row(int position) const
    {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, position));
        return found;
    }
    [[nodiscard]] static QQuickItem* inside(QQuickItem* item, const char* name)
    {
        return item->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    [[nodiscard]] static QString title(QQuickItem* row) { return inside(row, "faqTitle")->property("text").toString(); }
    [[nodiscard]] static bool isOpen(QQuickItem* row) { return row->property("open").toBool(); }
    void tap(QQuickItem* item)
    {
        scene->scene().click(item);
        (void)scene->settledGrab();
    }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<RecordingVM> vm;
    std::unique_ptr<servers::testing::ServersScene> scene;
};

TEST_F(FaqUiTest, QuestionsWithoutATitleAreLeftOutAndTheGroupEndsAtTheLastShown)
{
    // The catalogue has no texts for items 2, 5, 8, 9, 10, 14 and 15.
    EXPECT_EQ(list()->property("count").toInt(), 13);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(title(row(0)), QStringLiteral("How to contact support? What are the support working hours?"));
    EXPECT_EQ(title(row(1)), QStringLiteral("How to prevent losing the app?"));
    EXPECT_TRUE(row(0)->property("isFirst").toBool());
    EXPECT_FALSE(row(1)->property("isFirst").toBool());
    // Every row starts closed, its answer not drawn.
    EXPECT_FALSE(isOpen(row(0)));
    EXPECT_FALSE(inside(row(0), "faqAnswer")->isVisible());
    // A title of two lines makes its row taller than 56 dp, the chevron still on its middle.
    QQuickItem* chevron = inside(row(0), "faqChevron");
    EXPECT_GT(row(0)->height(), 56.0);
    EXPECT_NEAR(chevron->mapToScene({0, chevron->height() / 2}).y(),
                inside(row(0), "faqTitle")->mapToScene({0, inside(row(0), "faqTitle")->height() / 2}).y(), 1.0);
    EXPECT_DOUBLE_EQ(row(1)->height(), 56.0);
    scene->save(scene->settledGrab(), QStringLiteral("faq_closed.png"));
}

TEST_F(FaqUiTest, ATapOpensTheRowAndItsButtonsSendTheirActionsLeavingItOpen)
{
    QQuickItem* first = row(0);
    const qreal closedHeight = first->height();
    tap(inside(first, "faqRow"));
    ASSERT_TRUE(isOpen(first));
    EXPECT_TRUE(inside(first, "faqAnswer")->isVisible());
    EXPECT_GT(first->height(), closedHeight + 100);
    EXPECT_TRUE(inside(first, "faqDescription")
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral("Alternative contact: help@site.test")));

    // Both buttons, the secondary on the left, equally wide, 12 dp apart.
    QQuickItem* secondary = inside(first, "faqSecondaryOption");
    QQuickItem* main = inside(first, "faqMainOption");
    EXPECT_LT(secondary->mapToScene({0, 0}).x(), main->mapToScene({0, 0}).x());
    EXPECT_DOUBLE_EQ(secondary->width(), main->width());
    EXPECT_DOUBLE_EQ(main->x() - secondary->x() - secondary->width(), 12.0);
    EXPECT_DOUBLE_EQ(main->height(), 46.0);
    EXPECT_EQ(inside(main, "buttonLabel")->property("text").toString(), QStringLiteral("Copy support email"));
    EXPECT_EQ(inside(secondary, "buttonLabel")->property("text").toString(), QStringLiteral("Send email"));
    scene->save(scene->settledGrab(), QStringLiteral("faq_item_open.png"));

    tap(main);
    tap(secondary);
    EXPECT_EQ(vm->sent, (QStringList{"CopyEmailSupport", "EmailSupport"}));
    EXPECT_TRUE(isOpen(first));

    // A second tap on the row closes it again.
    tap(inside(first, "faqRow"));
    EXPECT_FALSE(isOpen(first));
    EXPECT_FALSE(inside(first, "faqAnswer")->isVisible());
    EXPECT_DOUBLE_EQ(first->height(), closedHeight);
}

TEST_F(FaqUiTest, AnAnswerWithOneButtonOrNoneAndSeveralOpenRows)
{
    // Item 3 (one main button) and item 6 (none), both open.
    tap(inside(row(1), "faqRow"));
    tap(inside(row(3), "faqRow"));
    EXPECT_TRUE(isOpen(row(1)));
    EXPECT_TRUE(isOpen(row(3)));
    QQuickItem* onlyMain = inside(row(1), "faqMainOption");
    EXPECT_FALSE(inside(row(1), "faqSecondaryOption")->isVisible());
    EXPECT_DOUBLE_EQ(onlyMain->width(), inside(row(1), "faqOptions")->width());
    EXPECT_FALSE(inside(row(3), "faqOptions")->isVisible());
    EXPECT_DOUBLE_EQ(inside(row(3), "faqOptions")->implicitHeight(), 0.0);
    scene->save(scene->settledGrab(), QStringLiteral("faq_two_open.png"));
}

TEST_F(FaqUiTest, AnOpenRowScrolledAwayAndBackIsStillOpen)
{
    tap(inside(row(0), "faqRow"));
    list()->setProperty("contentY", 100000);
    (void)scene->settledGrab();
    QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
    (void)scene->settledGrab();
    ASSERT_NE(row(0), nullptr);
    EXPECT_TRUE(isOpen(row(0)));
    EXPECT_FALSE(isOpen(row(1)));
}

TEST_F(FaqUiTest, AListLongerThanTheScreenStartsUnderTheToolbarWhenTheScreenIsSizedLate)
{
    // As in the window's stack: made at no size, its questions first, then sized; the bars are
    // measured only then. The questions are longer than the screen.
    ASSERT_TRUE(loadScene(R"(import QtQuick
        import Tanvex.Ui.Faq
        Item { id: top; property bool ready: false; property bool sized: false
               FaqUI { objectName: "faq"; uiState: top.ready ? faqVm.state : null
                       width: top.sized ? parent.width : 0; height: top.sized ? parent.height : 0 } })",
                          QSize(400, 500)));
    (void)scene->settledGrab();
    scene->scene().root()->setProperty("ready", true);
    (void)scene->settledGrab();
    scene->scene().root()->setProperty("sized", true);
    (void)scene->settledGrab();
    QQuickItem* bar = scene->find(QStringLiteral("toolbarBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(row(0), nullptr);
    EXPECT_DOUBLE_EQ(row(0)->mapToScene({0, 0}).y(), bar->mapToScene({0, bar->height()}).y());
    scene->save(scene->settledGrab(), QStringLiteral("faq_sized_late.png"));
}

} // namespace
} // namespace tanvex::app::ui::faq
