/*
 * Loads the account, language, devices and sign-out screens as QML into a scene under a virtual
 * clock, then checks what is drawn and which actions the clicks send. A test makes a view model on
 * the fixture's context, exposes it under the name its QML text uses, and lets the scene settle.
 * Only then does it look items up by object name and read their properties and places. Preview
 * view models supply sample states. Recording ones override sendAction and keep a list, so a click
 * leaves a trace but changes no state. The device list model is tested on its own, without a
 * scene.
 */
#include "app/ui/account/account/viewmodels/AccountVM.h"
#include "app/ui/account/devices/DevicesListModel.h"
#include "app/ui/account/devices/viewmodels/DevicesVM.h"
#include "app/ui/account/logout/viewmodels/LogoutVM.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "app/texts/AppTextsQml.h"
#include "app/ui/servers/testing/ServersScene.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/AppColors.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is registered only if its plugin is imported into the executable.
// A module the screens import, directly or through another module, needs its line here, or loading
// the QML fails at run time rather than at build time. The macro has to stay outside any
// namespace.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_ChangeLanguagePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_DevicesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Devices_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_LogoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Menu_EmailSupportPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_PopOverPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ButtonsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ImagesPlugin)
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

namespace tanvex::app::ui::account {
namespace {

using common::presentation::AppColors;
using common::presentation::makeViewModel;
using servers::testing::ServersScene;

// Compares red, green and blue one by one and ignores alpha. The tolerance is inclusive: with 2,
// black matches (2, 2, 2) but not (3, 0, 0).
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The switcher's actions, for what the drawing sends.
class RecordingLanguages final : public ChangeLanguageVM {
public:
    // The starting state comes from a function handed to the base class. It captures `expanded` by
    // value, so it holds no reference to the constructor's argument. Passing true starts with the
    // list open, which a click could not do here because sendAction only records.
    explicit RecordingLanguages(std::shared_ptr<common::component::ComponentContext> context, bool expanded = false)
        : ChangeLanguageVM(std::move(context), [expanded] {
              return ChangeLanguageState(true, expanded, countriesFor(QStringLiteral("en")));
          })
    {
    }
    // The base class is not called, so the state stays as it was made. Several clicks in one test
    // therefore all meet the same open or closed list.
    void sendAction(ChangeLanguageAction action) override { sent.append(action.toString()); }
    QStringList sent;
};

// The account screen's actions, with a recording switcher.
class RecordingAccount final : public AccountVM {
public:
    // `context` is copied into the base, not moved, because the switcher's view model is made from
    // it right afterwards. The state function reads `info` by reference, so it may run only while
    // that argument is alive.
    RecordingAccount(std::shared_ptr<common::component::ComponentContext> context, const navigation::AccountInfo& info)
        : AccountVM([&] { return toAccountState(info, common::presentation::Callback([] {})); }, context),
          languages(makeViewModel<RecordingLanguages>(context))
    {
    }
    // The screen sees the plain switcher type, while the test keeps the recording type in
    // `languages` and can read what was sent.
    [[nodiscard]] std::shared_ptr<ChangeLanguageVM> changeLanguageVM() const override { return languages; }
    void sendAction(AccountAction action) override { sent.append(toString(action)); }
    QStringList sent;
    std::shared_ptr<RecordingLanguages> languages;
};

// The members' order matters: they are made from top to bottom and destroyed from bottom to top.
// The clock comes before everything that may use time, the lifecycle before the context built on
// it, and the scene last.
class AccountScreensQml : public ::testing::Test {
protected:
    // Runs before the test body, so the identity is set before a test makes a view model or a
    // scene.
    AccountScreensQml() { app::testing::useIdentity(false); }
    ~AccountScreensQml() override
    {
        // The scene goes first, while the clock and the context still exist. Objects it leaves
        // behind through deleteLater would otherwise wait for an event loop, so the next line
        // deletes them now instead of during a later test.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes a new scene and loads `qml` into it. A second call replaces the scene, so item
    // pointers from the earlier one must not be used again. The scene gets a raw pointer: the
    // caller keeps `vm` alive. The method returns void because ASSERT_TRUE requires it.
    void open(QSize size, const QString& name, QObject* vm, const QByteArray& qml)
    {
        view = std::make_unique<ServersScene>(*clock, size);
        // English, with the arguments in their places.
        AppTextsQml::provideFor(&view->scene().engine(), LocaleResTextResolver(&testing::englishText));
        // Has to come before load, because bindings in the QML read the object by this name as
        // soon as they are created.
        view->expose(name, vm);
        ASSERT_TRUE(view->load(qml));
    }
    void openAccount(QSize size, AccountVM* vm)
    {
        open(size, QStringLiteral("accountVM"), vm, R"(import QtQuick
            import Tanvex.Ui.Account.Account
            AccountScreen { vm: accountVM })");
    }
    // The visible items of this name in the visual tree, in drawing order.
    QList<QQuickItem*> all(const QString& objectName) const
    {
        QList<QQuickItem*> out;
        // A std::function, since the lambda has to call itself by name. It follows visual
        // children, not QObject children, so it also reaches items that views and loaders create
        // under another owner.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // A hidden item ends the walk for its whole branch. Visibility is the only test: an
            // item that is fully transparent or lies outside the window is still counted.
            if (!item->isVisible()) {
                return;
            }
            // A match does not stop the walk, so an item of the same name nested inside another is
            // returned too.
            if (item->objectName() == objectName) {
                out.append(item);
            }
            for (auto* child : item->childItems()) {
                walk(child);
            }
        };
        walk(view->scene().root());
        return out;
    }
    // Reads the text by property name, so it does not depend on the item's type. The devices
    // screen uses the same object name for its titles, so this works there as well.
    QStringList rowTitles() const
    {
        QStringList out;
        for (auto* title : all(QStringLiteral("infoItemTitle"))) {
            out.append(title->property("text").toString());
        }
        return out;
    }

    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>();
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::unique_ptr<ServersScene> view;
};

TEST_F(AccountScreensQml, TheSignedInAccountNarrowAndWide)
{
    auto vm = makeViewModel<AccountVM::Preview>(context, AccountVM::Preview::sampleInfo());
    // One view model serves both sizes, but each pass loads a new scene. The item lists are
    // therefore fetched again inside the loop.
    for (const QSize size : {QSize(390, 800), QSize(1000, 800)}) {
        const bool wide = size.width() > 600;
        openAccount(size, vm.get());
        const QImage image = view->settledGrab();
        view->save(image, wide ? "account_signed_in_wide.png" : "account_signed_in_narrow.png");
        EXPECT_EQ(rowTitles(), QStringList({"Email", "Password", "Device ID", "Devices", "Logs", "Log out"}));
        const auto headers = all(QStringLiteral("sectionHeaderText"));
        // ASSERT rather than EXPECT, because the next check indexes the list and must not run on
        // an empty one.
        ASSERT_EQ(headers.size(), 2);
        EXPECT_EQ(headers[0]->property("text").toString(), QStringLiteral("USER INFO"));
        // Two buttons on Email (copy, change), three on Password (show, copy, change) and one on
        // Device ID (copy).
        EXPECT_EQ(all(QStringLiteral("trailingButton")).size(), 2 + 3 + 1);
        EXPECT_EQ(all(QStringLiteral("trailingChevron")).size(), 1);
        EXPECT_EQ(all(QStringLiteral("trailingIcon")).size(), 2);
        const auto cards = all(QStringLiteral("accountSectionCard"));
        const auto groups = all(QStringLiteral("accountSectionGroup"));
        ASSERT_EQ(groups.size(), 2);
        if (wide) {
            EXPECT_EQ(cards.size(), 2);
            EXPECT_EQ(groups[0]->width(), 500);
            // The 500 wide group is centred in the 1000 wide window: (1000 - 500) / 2 = 250.
            EXPECT_EQ(groups[0]->mapToScene({0, 0}).x(), 250);
        } else {
            EXPECT_TRUE(cards.isEmpty());
            EXPECT_EQ(groups[0]->width(), 390);
        }
        // The sign-out row is drawn in the error colour.
        const auto titles = all(QStringLiteral("infoItemTitle"));
        // The last title is "Log out", as the check of the row titles above established.
        EXPECT_EQ(titles.last()->property("color").value<QColor>(), AppColors::Default.error.toQColor());
        EXPECT_TRUE(view->find("languageButton")->isVisible());
    }
}

TEST_F(AccountScreensQml, TheSignedOutAccountNarrowAndWide)
{
    // A null account gives the signed-out state; the language and the id are passed separately, so
    // the Device ID row is still there.
    auto vm =
        makeViewModel<AccountVM::Preview>(context, navigation::toAccountInfo(nullptr, QStringLiteral("en"),
                                                                             QStringLiteral("5c3f0a1e-7b2d-4e8a")));
    for (const QSize size : {QSize(390, 800), QSize(1000, 800)}) {
        openAccount(size, vm.get());
        const QImage image = view->settledGrab();
        view->save(image, size.width() > 600 ? "account_signed_out_wide.png" : "account_signed_out_narrow.png");
        EXPECT_EQ(rowTitles(), QStringList({"Sign In to use VPN", "Password", "Device ID"}));
        EXPECT_EQ(all(QStringLiteral("trailingChevron")).size(), 1);
    }
}

TEST_F(AccountScreensQml, TheLanguagePopOverOpensUnderTheButton)
{
    // The last argument starts with the language list open, so no click or opening step is needed.
    auto vm = makeViewModel<AccountVM::Preview>(context, AccountVM::Preview::sampleInfo(), true);
    openAccount({390, 800}, vm.get());
    const QImage image = view->settledGrab();
    view->save(image, "account_languages_open.png");
    auto* panel = view->find("languagePanel");
    auto* button = view->find("languageButton");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isVisible());
    // The button and the panel may have different parents, so both boxes are turned into scene
    // coordinates before they are compared.
    const QRectF buttonBox = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const QRectF panelBox = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    // 24 dp below the button, right edges lined up, 16 dp from the window's right edge.
    EXPECT_NEAR(panelBox.top(), buttonBox.bottom() + 24, 1);
    // Both right edges should be at 390 - 16 = 374, give or take one pixel.
    EXPECT_NEAR(panelBox.right(), buttonBox.right(), 1);
    EXPECT_NEAR(buttonBox.right(), 390 - 16, 1);
    EXPECT_EQ(view->find("languageTile_en")->width(), 78);
    EXPECT_EQ(view->find("languageTile_en")->height(), 52);
    const auto names = all(QStringLiteral("languageTileText"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->property("text").toString(), QStringLiteral("English"));
    // English is the language the button shows (ENG). Its tile takes the plain text colour, and
    // the other one takes the accent colour.
    EXPECT_EQ(names[0]->property("color").value<QColor>(), AppColors::Default.text2.toQColor());
    EXPECT_EQ(names[1]->property("color").value<QColor>(), AppColors::Default.accent1.toQColor());
    EXPECT_EQ(view->find("languageButtonText")->property("text").toString(), QStringLiteral("ENG"));
}

TEST_F(AccountScreensQml, RowsAndTheLanguageControlsSendTheirActions)
{
    auto vm = makeViewModel<RecordingAccount>(context, AccountVM::Preview::sampleInfo());
    openAccount({390, 800}, vm.get());
    (void)view->settledGrab();
    const auto buttons = all(QStringLiteral("trailingButton"));
    ASSERT_EQ(buttons.size(), 6);
    // The buttons come in tree order, row by row, and that gives the order of the first six
    // actions expected below.
    for (auto* button : buttons) {
        view->scene().click(button);
    }
    // A clickable row takes a click anywhere on it; a row with buttons does not.
    const auto rows = all(QStringLiteral("accountRow"));
    // The checked size makes the fixed indexes below valid; they follow the row order Email,
    // Password, Device ID, Devices, Logs, Log out. The point (40, 28) is near the left edge, away
    // from the trailing buttons.
    ASSERT_EQ(rows.size(), 6);
    view->scene().click(rows[5], {40, 28}); // Log out
    view->scene().click(rows[3], {40, 28}); // Devices
    view->scene().click(rows[0], {40, 28}); // Email: nothing
    EXPECT_EQ(vm->sent, QStringList({"CopyLogin", "ChangeLogin", "ToggleVisibilityPassword", "CopyPassword",
                                     "ChangePassword", "CopyDeviceId", "Logout", "Devices"}));

    // The tap on the e-mail row, which takes none, closed the language list. The language button
    // toggles it; a tap on free space closes it (the toolbar's title included).
    view->scene().click(view->find("languageButton"));
    // A point below the last row, on free space. The recorder never opens the list, so this shows
    // that the tap sends its close action even while the list is closed.
    view->scene().click(view->find("accountUI"), {200, 700});
    view->scene().click(view->find("toolbarTitle"));
    EXPECT_EQ(vm->languages->sent, QStringList({"CloseLanguage", "ToggleLanguage", "CloseLanguage", "CloseLanguage"}));
}

TEST_F(AccountScreensQml, APopOverTileSendsItsLanguage)
{
    // Starts open, and stays open after the first tile because the recorder does not act on it.
    // That is why the second tile can be clicked in the same scene.
    auto languages = makeViewModel<RecordingLanguages>(context, true);
    open({390, 800}, QStringLiteral("languagesVM"), languages.get(), R"(import QtQuick
        import Tanvex.Ui.Account.ChangeLanguage
        AppVerticalLayoutWithLanguagePopover { languageVM: languagesVM
            Item { width: 10; height: 10 } })");
    (void)view->settledGrab();
    view->scene().click(view->find("languageTile_zh"));
    view->scene().click(view->find("languageTile_en"));
    EXPECT_EQ(languages->sent, QStringList({"ChangeLanguage(id=zh)", "ChangeLanguage(id=en)"}));
}

// --- devices ---

class DevicesQml : public AccountScreensQml {
protected:
    void openDevices(QSize size, DevicesVM* vm)
    {
        open(size, QStringLiteral("devicesVM"), vm, R"(import QtQuick
            import Tanvex.Ui.Account.Devices
            DevicesScreen { vm: devicesVM })");
    }
    QList<QQuickItem*> deviceRows() const
    {
        // A list view creates its rows in an order of its own, so the tree order need not be the
        // order on screen. The rows share one parent, which makes their `y` values comparable.
        auto rows = all(QStringLiteral("deviceRow"));
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return rows;
    }
};

TEST_F(DevicesQml, ProfileModeCurrentDeviceFirstOnBlackWithoutDelete)
{
    auto vm = makeViewModel<DevicesVM::Preview>(context, DevicesState::Mode::Profile);
    openDevices({390, 800}, vm.get());
    const QImage image = view->settledGrab();
    view->save(image, "devices_profile.png");
    EXPECT_EQ(view->find("devicesHeaderText")->property("text").toString(), QStringLiteral("4/5 devices"));
    EXPECT_FALSE(view->find("devicesInfoText")->isVisible());
    const auto rows = deviceRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rowTitles().value(0), QStringLiteral("Mac (current)"));
    // Four rows, less the current device, which has no delete button.
    EXPECT_EQ(all(QStringLiteral("deleteIcon")).size(), 3);
    // Black behind the current device, the page's colour behind the others.
    const QPointF inFirst = rows[0]->mapToScene({200, 28});
    const QPointF inSecond = rows[1]->mapToScene({200, 28});
    // Scene coordinates are used directly as pixels of the grabbed image. The narrow tolerance of
    // 2 keeps black apart from a dark page colour.
    EXPECT_TRUE(near(image.pixelColor(inFirst.toPoint()), QColor(Qt::black), 2));
    EXPECT_TRUE(near(image.pixelColor(inSecond.toPoint()), AppColors::Default.bg1.toQColor(), 2));

    // A tap on another device's row or its delete button sends it; the current one's does nothing.
    QSignalSpy sent(view->scene().root(), SIGNAL(deleteDevice(QString)));
    view->scene().click(rows[0], {40, 28});
    view->scene().click(rows[1], {40, 28});
    view->scene().click(all(QStringLiteral("deleteIcon"))[0]);
    // Three taps but two signals: the current device's row adds none, so the first signal comes
    // from rows[1].
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0][0].toString(), QStringLiteral("3f2a9c1e"));
}

TEST_F(DevicesQml, SignInLimitModeShowsTheInfoLineAndTheSupportButton)
{
    auto vm = makeViewModel<DevicesVM::Preview>(context, DevicesState::Mode::SignInLimit);
    openDevices({390, 800}, vm.get());
    const QImage image = view->settledGrab();
    view->save(image, "devices_sign_in_limit.png");
    EXPECT_FALSE(view->find("devicesHeaderText")->isVisible());
    EXPECT_EQ(view->find("devicesInfoText")->property("text").toString(),
              QStringLiteral("Please remove one device from the list below to sign in on this device."));
    EXPECT_TRUE(view->find("devicesInfoIcon")->isVisible());
    // Only the presence of a button is checked. The conversion gives null if the property is
    // missing or holds something other than an item.
    EXPECT_EQ(view->find("toolbarTrailing")->property("button").value<QQuickItem*>() != nullptr, true);
}

TEST_F(DevicesQml, ARemovedRowFadesOutAndTheRowsBelowMoveUp)
{
    auto vm = makeViewModel<DevicesVM::Preview>(context, DevicesState::Mode::Profile);
    openDevices({390, 800}, vm.get());
    (void)view->settledGrab();
    auto rows = deviceRows();
    ASSERT_EQ(rows.size(), 4);
    // The list may destroy a removed row once its fade ends. QPointer then turns null, where a
    // plain pointer would dangle in the checks below.
    QPointer<QQuickItem> removed = rows[2]; // Android
    QPointer<QQuickItem> below = rows[3];
    // Taken before the change, since this is the place the row below has to reach.
    const double removedY = removed->mapToScene({0, 0}).y();

    auto devices = DevicesVM::Preview::sampleDevices();
    // Index 2 here and rows[2] above are the same device, because the screen shows the sample list
    // in its own order.
    devices.removeAt(2);
    vm->setStateValue(vm->stateValue().newDevices(devices));
    // The order counts: the events deliver the new state, and the grab after them makes the list
    // lay itself out and start its transitions. Only then does moving the clock by 60 ms land
    // inside the fade.
    view->scene().processEvents();
    (void)view->scene().grab(); // the list takes the change when it lays itself out
    EXPECT_EQ(view->find("devicesHeaderText")->property("text").toString(), QStringLiteral("3/5 devices"));
    // Half-way: the removed row is fading and the one below has not arrived yet.
    clock->advanceBy(60);
    (void)view->scene().grab();
    ASSERT_TRUE(removed);
    // The wide limits only show that the fade is under way, without fixing its curve or exact
    // length.
    EXPECT_GT(removed->opacity(), 0.05);
    EXPECT_LT(removed->opacity(), 0.95);
    EXPECT_GT(below->mapToScene({0, 0}).y(), removedY + 1);
    // Settled: gone, and the next row in its place.
    (void)view->settledGrab(3000);
    view->scene().processEvents();
    // Either outcome is right: the row was destroyed, or it is kept but hidden.
    EXPECT_TRUE(!removed || !removed->isVisible());
    EXPECT_NEAR(below->mapToScene({0, 0}).y(), removedY, 0.5);
    EXPECT_EQ(deviceRows().size(), 3);
}

TEST_F(DevicesQml, AListLongerThanTheScreenStartsUnderTheToolbarWhenTheScreenIsSizedLate)
{
    // As in the window's stack: made at no size, its devices first, then sized; the bars are
    // measured only then. The rows are longer than the screen.
    auto vm = makeViewModel<DevicesVM::Preview>(context, DevicesState::Mode::Profile);
    // Two flags split the start into steps the test controls: `ready` hands over the devices while
    // the size is still 0 by 0, and `sized` then gives the screen its real size. The height of 260
    // is small so that the rows overflow.
    open({390, 260}, QStringLiteral("devicesVM"), vm.get(), R"(import QtQuick
        import Tanvex.Ui.Account.Devices
        Item { id: top; property bool ready: false; property bool sized: false
               DevicesUI { devicesState: top.ready ? devicesVM.state : null
                           width: top.sized ? parent.width : 0; height: top.sized ? parent.height : 0 } })");
    (void)view->settledGrab();
    view->scene().root()->setProperty("ready", true);
    (void)view->settledGrab();
    view->scene().root()->setProperty("sized", true);
    const QImage image = view->settledGrab();
    view->save(image, "devices_sized_late.png");
    QQuickItem* bar = view->find(QStringLiteral("toolbarBar"));
    QQuickItem* list = view->find(QStringLiteral("devicesList"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(list, nullptr);
    // Checks the test's own premise: the rows must be longer than the space left under the top
    // margin. If they all fitted, the test would not cover a list that can scroll.
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height() - list->property("topMargin").toDouble())
        << "the rows do not fit";
    auto* header = list->property("headerItem").value<QQuickItem*>();
    ASSERT_NE(header, nullptr);
    // The header's top edge meets the toolbar's bottom edge exactly, so the list is neither hidden
    // under the bar nor scrolled away from it.
    EXPECT_DOUBLE_EQ(header->mapToScene({0, 0}).y(), bar->mapToScene({0, bar->height()}).y());
}

TEST(DevicesListModelTest, ANewListArrivesAsTheChangesOfItsRows)
{
    using Device = DevicesState::Device;
    DevicesListModel model;
    // Watches the model from its first change and aborts the test program as soon as a signal or
    // an index breaks the rules of Qt's item models.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Device a{"a", "A", "1", false};
    const Device b{"b", "B", "2", false};
    const Device c{"c", "C", "3", true};
    // Filled before the spies are made, so the counts below leave out this first insertion.
    model.setDevices({a, b, c});
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setDevices({a, c}); // one removal
    EXPECT_EQ(removed.size(), 1);
    // The arguments of rowsRemoved are parent, first and last, so [1] is the first removed row:
    // `b` at index 1.
    EXPECT_EQ(removed[0][1].toInt(), 1);
    // Swapping two rows must arrive as one move, not as a removal and an insertion, so a view can
    // keep both rows' items.
    model.setDevices({c, a}); // one move
    EXPECT_EQ(moved.size(), 1);
    Device renamed = a;
    // The id stays "a" and only another field changes, so the row counts as the same one with new
    // data. `b`, removed earlier, comes back as a new row.
    renamed.model = QStringLiteral("9");
    model.setDevices({c, renamed, b}); // a change and an insertion
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(model.devices(), (QList<Device>{c, renamed, b}));
    // `b` has just been inserted and reads as fresh; `c` has been there since the first list and
    // does not, even though it was moved.
    EXPECT_EQ(model.data(model.index(2), DevicesListModel::FreshRole).toBool(), true);
    EXPECT_EQ(model.data(model.index(0), DevicesListModel::FreshRole).toBool(), false);
    // Rows without an id are told apart by their place among themselves.
    const Device blank1{"", "X", "1", false};
    const Device blank2{"", "Y", "2", false};
    model.setDevices({blank1, blank2});
    // By that rule the one blank row left is matched with the first old row, whatever its text.
    // Row 0 therefore has to take over the contents of `blank2`, which the next check confirms.
    model.setDevices({blank2});
    EXPECT_EQ(model.devices(), QList<Device>{blank2});
    // Covers every change since the spies were made. A reset would make a view rebuild its rows
    // and lose their animations.
    EXPECT_EQ(reset.size(), 0);
}

// --- sign-out pop-up ---

class RecordingLogout final : public LogoutVM {
public:
    using LogoutVM::LogoutVM;
    // Nothing is signed out and the pop-up stays as it is, so one scene can take the confirm,
    // cancel and close clicks in turn.
    void sendAction(LogoutAction action) override { sent.append(toString(action)); }
    QStringList sent;
};

TEST_F(AccountScreensQml, TheSignOutPopUp)
{
    auto vm = makeViewModel<RecordingLogout>(context);
    // The object name is set here, where the pop-up is used, so that the test can find the panel
    // and measure from it.
    open({390, 800}, QStringLiteral("logoutVM"), vm.get(), R"(import QtQuick
        import Tanvex.Presentation.Theme
        import Tanvex.Ui.Account.Logout
        Rectangle {
            color: "#B3000000"
            LogoutPopUp { objectName: "logoutPopUp"; anchors.centerIn: parent; vm: logoutVM }
        })");
    const QImage image = view->settledGrab();
    view->save(image, "logout_pop_up.png");
    EXPECT_EQ(view->find("logoutTitle")->property("text").toString(),
              QStringLiteral("Are you sure you want to log out?"));
    // The utility pop-ups' badge with the Logout icon, centred between the close row and the title.
    auto* badge = view->find("utilityIconBackground")->parentItem();
    auto* panel = view->find("logoutPopUp");
    const QRectF badgeRect(badge->mapToScene({0, 0}), badge->size());
    EXPECT_EQ(badgeRect.size(), QSizeF(80, 80));
    EXPECT_DOUBLE_EQ(badgeRect.center().x(), panel->mapToScene({panel->width() / 2, 0}).x());
    // No gap is allowed here: the title's item begins exactly where the badge ends.
    EXPECT_DOUBLE_EQ(view->find("logoutTitle")->mapToScene({0, 0}).y(), badgeRect.bottom());
    const auto icon = view->find("utilityIconImage")->property("imageData").value<common::images::ImageData>();
    // std::get below throws if the variant holds another kind of image, so the kind is asserted
    // first.
    ASSERT_TRUE(std::holds_alternative<common::images::ImageFromVector>(icon));
    EXPECT_EQ(std::get<common::images::ImageFromVector>(icon).vectorName, QStringLiteral("Logout"));
    auto* confirm = view->find("logoutConfirm");
    auto* cancel = view->find("logoutCancel");
    EXPECT_EQ(confirm->height(), 48 + 24);
    // Each button item is 48 + 24 = 72 high and their tops are 72 apart, so the second begins
    // right where the first ends.
    EXPECT_EQ(cancel->mapToScene({0, 0}).y() - confirm->mapToScene({0, 0}).y(), 48 + 24);
    view->scene().click(confirm);
    view->scene().click(cancel);
    view->scene().click(view->find("logoutClose"));
    // The close button sends the same action as the cancel button, hence Cancel twice.
    EXPECT_EQ(vm->sent, QStringList({"Confirm", "Cancel", "Cancel"}));
}

} // namespace
} // namespace tanvex::app::ui::account
