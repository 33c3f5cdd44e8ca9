/*
 * Renders the menu's QML offscreen from hand-built states and checks geometry, pixels and the
 * actions that taps send. The fixture's open() makes a recording view model and a scene, supplies
 * texts and pictures, publishes the model to QML as "menu", loads AppMenu and settles it on the
 * virtual clock. Tests then find items by object name and measure them, sample a grabbed image, or
 * click them and read the recorded actions. open() has to come first, since scene() dereferences a
 * holder that is empty until then.
 */
#include "app/images/CommonXplImageBytesProvider.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/viewmodels/MenuVM.h"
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
#include <QQmlProperty>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cmath>

// Each macro refers to a statically linked plugin, so the linker keeps it; otherwise the QML
// imports could fail to find their modules at run time.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_MenuPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app::ui::menu {
namespace {

using common::presentation::AppColors;
using common::presentation::testing::QmlTestScene;
using common::remote_config::LinkType;
using Style = common::remote_config::OptionStyleModel;
using ID = MenuOption::ID;

// Records the text form of every action it is sent.
class RecordingMenuVM final : public MenuVM {
public:
    explicit RecordingMenuVM(const MenuState& state) : MenuVM(common::component::contextStub(), state) {}
    // The action is only written down, so a tap never changes the state; a test does that itself
    // through show().
    void sendAction(MenuAction action) override { actions.append(toString(action)); }
    void show(const MenuState& state) { setStateValue(state); }
    QStringList actions;
};

// Without a metric the field stays empty, which the action's text form prints as "metric=null".
ConfigMenuItem extra(const char* text, Style style, const char* action, std::optional<QString> metric = std::nullopt)
{
    ConfigMenuItem item;
    item.text = QString::fromUtf8(text);
    item.style = std::move(style);
    item.action = QString::fromLatin1(action);
    item.metric = std::move(metric);
    return item;
}

MenuOption selected(ID id)
{
    // The text comes from a temporary option of the same id, so a selected row carries the same
    // default text as an unselected one.
    return MenuOption(id, true, MenuOption(id).text);
}

// The small state: three options, one contact link and no update version, so the tests expect
// three rows, one contact icon and the refresh form of the version row.
MenuState signedOut()
{
    MenuState state;
    state.version = QStringLiteral("1.2.3");
    state.items = {selected(ID::Home), MenuOption(ID::SignIn), MenuOption(ID::Faq)};
    state.links = {{LinkType::Email, QStringLiteral("support@tanvex.example")}};
    state.initialized = true;
    return state;
}

// The full state: five options, eight extras and four links, of which three get an icon. Tests
// address the rows by position, so a change of order here has to be followed there.
MenuState signedIn()
{
    MenuState state;
    state.version = QStringLiteral("1.2.3");
    state.showSettings = true;
    state.updateVersion = QStringLiteral("2.0.0");
    state.items = {selected(ID::Home), MenuOption(ID::Account), MenuOption(ID::OtherPlatforms), MenuOption(ID::Faq),
                   MenuOption(ID::Share)};
    // Entry 0 is tapped as the one without a metric, entry 6 as the one with a metric, and the
    // last is sampled for its fallback colours.
    state.configExtra = {
        extra("Support", Style{Style::MenuStandard{}}, "support"),
        extra("Primary", Style{Style::Primary{}}, "share"),
        extra("Primary 2", Style{Style::Primary2{}}, "share"),
        extra("Outlined accent", Style{Style::OutlinedAccent{}}, "share"),
        extra("Black", Style{Style::Black{}}, "share"),
        extra("Manual, solid colours",
              Style{Style::Manual{std::nullopt, QStringLiteral("#FF02C379"), QStringLiteral("#FF1D1F28")}}, "share"),
        extra("Manual, gradients",
              Style{Style::Manual{std::nullopt, QStringLiteral("horizontal(#FFFA3B1E, #FF2E3038)"),
                                  QStringLiteral("vertical(#FFFFFFFF, #FFFCEE21)")}},
              "web(https://site.test/web/promo)", QStringLiteral("menu_promo_click")),
        extra("Manual, colours that do not read",
              Style{Style::Manual{std::nullopt, QStringLiteral("blue"), QStringLiteral("#zz")}}, "share"),
    };
    state.links = {{LinkType::Email, QStringLiteral("support@tanvex.example")},
                   {LinkType::Telegram, QStringLiteral("https://t.me/tanvex")},
                   {LinkType::Twitter, QStringLiteral("https://x.com/tanvex")},
                   {LinkType::OfficialWebSite, QStringLiteral("https://tanvex.example")}};
    state.initialized = true;
    state.unreadCount = 2;
    return state;
}

// The English default texts with their "%s" placeholders filled in order.
void useEnglishTextsWithArguments(QQmlEngine& engine)
{
    // Filled once, on the first call, and shared by all later scenes; as a static it can be read
    // in the resolver without being captured.
    static const QHash<QString, QString> english = [] {
        QHash<QString, QString> table;
        for (const auto& [entry, text] : testStrings()) {
            table.insert(QString(key(entry)), text);
        }
        return table;
    }();
    AppTextsQml::provideFor(&engine,
                            LocaleResTextResolver([](const QString& k, const QString&, const QStringList& args) {
                                // A key missing from the table resolves to itself, so the gap
                                // shows up as a raw key on the picture.
                                QString text = english.value(k, k);
                                for (const QString& arg : args) {
                                    // Each argument takes the first placeholder still left: "%s of
                                    // %s" with 2 and 5 becomes "2 of %s", then "2 of 5". Arguments
                                    // beyond the last placeholder are dropped.
                                    const qsizetype at = text.indexOf(QLatin1String("%s"));
                                    if (at >= 0) {
                                        text.replace(at, 2, arg);
                                    }
                                }
                                return text;
                            }));
}

class MenuUITest : public ::testing::Test {
protected:
    void open(const MenuState& state, QSize size)
    {
        vm = std::make_unique<RecordingMenuVM>(state);
        holder = std::make_unique<QmlTestScene>(size);
        // Texts, pictures and the "menu" property are all supplied before load(), because the
        // bindings are evaluated while the component is being created.
        useEnglishTextsWithArguments(holder->engine());
        auto resources = std::make_shared<common::images::ResourceImageLoader>(
            common::images::ResourceImageLoader::IgnoredBytesCount,
            std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{
                std::make_shared<CommonXplImageBytesProvider>()});
        common::images::DataImageWithBrush::provideFor(
            &holder->engine(),
            common::images::DataImageServices{std::make_shared<common::images::ImageLoader>(resources), nullptr,
                                              nullptr});
        // The engine gets a bare pointer and does not own the model, so vm has to stay alive as
        // long as the scene does.
        holder->engine().rootContext()->setContextProperty("menu", vm.get());
        // A failed load leaves open() here with the QML errors in the message, and settleAll() is
        // not reached.
        ASSERT_TRUE(holder->load(R"(import QtQuick
            import Tanvex.Presentation.Theme
            import Tanvex.Ui.Menu
            Rectangle { color: "#FF101010"
                AppMenu { objectName: "menu"; anchors.fill: parent; vm: menu } })"))
            << holder->errors().toStdString();
        settleAll();
    }
    ~MenuUITest() override
    {
        // The scene goes first because its bindings read vm, and the model is freed only after the
        // items are gone.
        holder.reset();
        // No event loop is running at this point, so objects queued with deleteLater are deleted
        // by sending their events by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.reset();
    }
    QmlTestScene& scene() { return *holder; }
    // Lets the pictures load and every animation end.
    void settleAll()
    {
        // Four rounds make 4 x 1000 ms of virtual time. Each one draws a frame and then waits for
        // pictures, so a change set off by a picture that arrived in one round can finish in the
        // next.
        for (int i = 0; i < 4; ++i) {
            clock->advanceBy(1000);
            (void)scene().grab();
            (void)common::images::testing::waitForPictures(scene().root());
        }
    }
    // The visible items of this name in the visual tree, top first.
    QList<QQuickItem*> all(const char* name)
    {
        QList<QQuickItem*> out;
        // A std::function, because the lambda has to call itself by name.
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // A hidden item ends its whole branch, so its children are not counted either.
            if (!item->isVisible()) {
                return;
            }
            if (item->objectName() == QLatin1String(name)) {
                out.append(item);
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(scene().root());
        // Ordering by scene position makes the indexes in the tests follow the screen from top to
        // bottom and not the order of the item tree.
        std::sort(out.begin(), out.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
        return out;
    }
    QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

    // Declared first, so the virtual clock is in place before the other members are made and
    // outlives them.
    common::coroutines::ScopedVirtualClock clock;
    // Asks for the macOS identity whatever machine runs the test, and holds the returned handle
    // for the life of the fixture.
    std::shared_ptr<const app::testing::PlatformIdentity> identity =
        app::testing::useIdentity(common::utils::Platform::MacOS);
    std::unique_ptr<RecordingMenuVM> vm;
    std::unique_ptr<QmlTestScene> holder;
};

TEST_F(MenuUITest, SignedOutPicture)
{
    // A fatal failure inside open() returns only from open(); this wrapper ends the test too,
    // before it touches a scene that did not load.
    ASSERT_NO_FATAL_FAILURE(open(signedOut(), {400, 800}));
    const QImage image = scene().grab();
    scene().save(image, QStringLiteral("menu_signed_out.png"));

    EXPECT_EQ(all("menuOption").size(), 3);
    // Each row is named after its destination.
    EXPECT_NE(scene().find("menuOption_Home"), nullptr);
    EXPECT_NE(scene().find("menuOption_SignIn"), nullptr);
    EXPECT_NE(scene().find("menuOption_Faq"), nullptr);
    EXPECT_FALSE(scene().find("menuSettings")->isVisible());
    EXPECT_TRUE(scene().find("appVersionRefresh")->isVisible());
    EXPECT_EQ(all("menuContactIcon").size(), 1);
    // The contact section sits at the bottom, the panel leaves the 55 dp strip.
    const QRectF chat = sceneRect(scene().find("menuStartChat"));
    // In a scene 800 high the chat button has to end at 776, which leaves a margin of 24 below it.
    EXPECT_NEAR(chat.bottom(), 800 - 24, 1.0);
    EXPECT_NEAR(scene().find("menuPanel")->width(), 400 - 55, 0.5);
    // The panel ends at 400 - 55 = 345, so x = 390 lies on the strip and shows the #101010
    // rectangle that open() puts behind the menu.
    EXPECT_EQ(image.pixelColor(390, 400), QColor(0x10, 0x10, 0x10)) << "the strip shows what is beneath";
    // The selected Home row lies on bg2.
    const QRectF home = sceneRect(all("menuOption").first());
    // Sampled 4 pixels inside the right edge at mid-height, to read the row's fill and not its
    // label.
    EXPECT_EQ(image.pixelColor(int(home.right()) - 4, int(home.center().y())), AppColors::Default.bg2.toQColor());
}

TEST_F(MenuUITest, SignedInPictureWithAnUpdateEveryStyleAndThreeIcons)
{
    ASSERT_NO_FATAL_FAILURE(open(signedIn(), {400, 1180}));
    const QImage image = scene().grab();
    scene().save(image, QStringLiteral("menu_signed_in.png"));

    EXPECT_TRUE(scene().find("menuSettings")->isVisible());
    EXPECT_TRUE(scene().find("appVersionUpdate")->isVisible());
    EXPECT_EQ(all("menuExtraOption").size(), 8);
    EXPECT_EQ(all("menuContactIcon").size(), 3) << "the official web site has no icon";
    // Only the Share row carries the badge.
    const QList<QQuickItem*> badges = all("menuTrailingBadge");
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(badges.size(), 1);
    // Share is the last option of the state, and all() sorts top first, so last() is its row.
    EXPECT_NEAR(sceneRect(badges.first()).center().y(), sceneRect(all("menuOption").last()).center().y(), 1.0);
    // A manual style whose colours do not read: a white button with an accent1 label.
    const QRectF unreadable = sceneRect(all("menuExtraOption").last());
    EXPECT_EQ(image.pixelColor(int(unreadable.left()) + 24, int(unreadable.top()) + 6),
              AppColors::Default.white.toQColor());
}

TEST_F(MenuUITest, TheDividerAboveTheContactSectionShowsAtOnePixelPerDp)
{
    ASSERT_NO_FATAL_FAILURE(open(signedOut(), {400, 800}));
    // The loop below uses scene coordinates directly as image pixels, which holds only at a ratio
    // of one.
    ASSERT_EQ(scene().window().effectiveDevicePixelRatio(), 1.0);
    const QColor bg3 = AppColors::Default.bg3.toQColor();
    // Wherever the column puts it, between device pixels too, a 0.5 dp line is one device pixel
    // here: some row across its place is bg3 from end to end.
    for (const double shift : {0.0, 0.2, 0.4, 0.6, 0.8}) {
        // Moves the top of the menu by a fraction of a pixel, so the line is tried at several
        // places between two device pixels.
        QQmlProperty::write(scene().find("menu"), QStringLiteral("anchors.topMargin"), shift);
        const QImage image = scene().grab();
        const QRectF line = sceneRect(scene().find("menuDivider"));
        // The GPU backends drop a rectangle thinner than a pixel that covers no pixel centre; the
        // software one used here rounds it up, so the thickness is checked as well.
        EXPECT_GE(line.height(), 1.0);
        int rows = 0;
        // The scan takes in a row above and below, to catch the line whichever way it was rounded:
        // with top 100.6 and bottom 101.6 it covers rows 99 to 102.
        for (int y = int(std::floor(line.top())) - 1; y <= int(std::ceil(line.bottom())); ++y) {
            bool whole = true;
            // Every 20th pixel is sampled and the ends are left out: a line from 0 to 345 is read
            // at 1, 21 and so on up to 341.
            for (int x = int(line.left()) + 1; x < int(line.right()) - 1; x += 20) {
                whole = whole && image.pixelColor(x, y) == bg3;
            }
            // A row counts only if each of its samples is exactly bg3; one sample of another
            // colour rules it out.
            rows += whole ? 1 : 0;
        }
        EXPECT_GE(rows, 1) << "the divider is not drawn with the menu " << shift << " dp lower";
    }
}

TEST_F(MenuUITest, WhenTheMenuIsTallerThanTheDrawerTheWholeColumnScrolls)
{
    MenuState state = signedIn();
    ASSERT_NO_FATAL_FAILURE(open(state, {400, 600}));
    auto* scroll = scene().find("menuScroll");
    EXPECT_GT(scroll->property("contentHeight").toDouble(), 600);
    // The content is already taller than the 600 of the window, so no spare height is left for the
    // gap to fill.
    EXPECT_EQ(scene().find("menuFlexibleGap")->height(), 0);
}

TEST_F(MenuUITest, EveryTapSendsItsAction)
{
    ASSERT_NO_FATAL_FAILURE(open(signedIn(), {400, 1180}));
    // Index 1 is Account, as Home holds index 0.
    scene().click(all("menuOption").at(1));
    scene().click(scene().find("menuSettings"));
    scene().click(scene().find("appVersionRow"));
    const QList<QQuickItem*> extras = all("menuExtraOption");
    // The point is given in the item's own coordinates: the middle of its width, 24 below its top.
    scene().click(extras.at(0), {extras.at(0)->width() / 2, 24});
    scene().click(extras.at(6), {extras.at(6)->width() / 2, 24});
    for (QQuickItem* icon : all("menuContactIcon")) {
        scene().click(icon);
    }
    scene().click(scene().find("menuStartChat")->findChild<QQuickItem*>("buttonBody"));
    // The whole list is compared, so the order counts and a tap that sent a second action would
    // fail the test too.
    EXPECT_EQ(vm->actions,
              QStringList({
                  QStringLiteral("Option(id=Account)"),
                  QStringLiteral("OpenSettings"),
                  QStringLiteral("Update"),
                  QStringLiteral("ConfigOption(action=support, metric=null)"),
                  QStringLiteral("ConfigOption(action=web(https://site.test/web/promo), metric=menu_promo_click)"),
                  QStringLiteral("Link(type=Email, url=support@tanvex.example)"),
                  QStringLiteral("Link(type=Telegram, url=https://t.me/tanvex)"),
                  QStringLiteral("Link(type=Twitter, url=https://x.com/tanvex)"),
                  QStringLiteral("StartChat"),
              }));

    // Without an update the version row checks; the tap follows the state of the moment.
    MenuState noUpdate = signedIn();
    noUpdate.updateVersion.reset();
    // The state is replaced in the scene that is already open, so the same row has to pick up the
    // change without a reload.
    vm->show(noUpdate);
    // Emptied so that the comparison below sees only what the next tap sends.
    vm->actions.clear();
    scene().click(scene().find("appVersionRow"));
    EXPECT_EQ(vm->actions, QStringList({QStringLiteral("CheckUpdate")}));
}

} // namespace
} // namespace tanvex::app::ui::menu
