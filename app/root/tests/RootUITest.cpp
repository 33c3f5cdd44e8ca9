// The root UI offscreen over the app's registry, as the program's host draws it: no input reaches
// the screens under a pop-up, the side menu's drawer opens only when its view model says so and
// a tap beside it closes it and tells the view model, and a drag never opens it.
#include "app/navigation/modal/ModalVMArgs.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/root/CNRootUIProvider.h"
#include "app/root/CNRootVM.h"
#include "app/root/ChildUIProvider.h"
#include "app/root/tests/RootScene.h"
#include "app/ui/menu/viewmodels/MenuVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/accent/AccentManager.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tanvex::app::root {
namespace {

using common::coroutines::ScopedVirtualClock;
using namespace navigation;

// A modal of the sheet slot; the family has no members of its own, so the tests bring one.
class TestModal final : public ModalVMArgs {
public:
    explicit TestModal(int id) : m_id(id) {}
    [[nodiscard]] bool equals(const ModalVMArgs& other) const override
    {
        const auto* o = dynamic_cast<const TestModal*>(&other);
        return o && o->m_id == m_id;
    }
    [[nodiscard]] std::int32_t hashCode() const override { return m_id; }
    [[nodiscard]] QString toString() const override { return QStringLiteral("TestModal(%1)").arg(m_id); }
    [[nodiscard]] QString serialName() const override { return QStringLiteral("TestModal"); }

private:
    int m_id;
};

// Draws every modal as a red card 240 high; nothing else.
class RedSheetProvider final : public ChildUIProvider {
public:
    explicit RedSheetProvider(QString source) : m_source(std::move(source)) {}
    [[nodiscard]] ChildContent modalContent(QObject* vm) const override
    {
        return ChildContent::of(m_source, QVariant::fromValue(vm));
    }
    [[nodiscard]] ChildContent popUpContent(QObject*) const override { return {}; }
    [[nodiscard]] ChildContent stackContent(QObject*) const override { return {}; }

private:
    QString m_source;
};

class RootUITest : public ::testing::Test, protected RootScene {
protected:
    RootUITest() { menu = qobject_cast<ui::menu::MenuVM*>(vm->menuVMObject()); }
    ~RootUITest() override { sheetHost.reset(); }

    // A second modal-sheet host over the root, for the root view model's slot, that draws its
    // modals with RedSheetProvider.
    QQuickItem* redSheetRoot()
    {
        EXPECT_TRUE(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("RedSheet.qml"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("import QtQuick\nRectangle { property var vm; implicitHeight: 240; color: \"#E02020\" }\n");
        out.close();
        sheetProvider = std::make_unique<RedSheetProvider>(QUrl::fromLocalFile(file).toString());
        QQmlComponent component(&scene.engine());
        component.setData("import QtQuick\nimport Tanvex.App.Root\nModalSheetRoot { z: 100 }", QUrl());
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(vm)},
             {QStringLiteral("childUIProvider"), QVariant::fromValue<QObject*>(sheetProvider.get())}});
        EXPECT_NE(made, nullptr) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(made);
        item->setParentItem(scene.root());
        item->setSize(QSizeF(400, 800));
        sheetHost.reset(item);
        settle(100);
        return item;
    }
    [[nodiscard]] QObject* shownModal() const { return sheetHost->property("shownModal").value<QObject*>(); }
    [[nodiscard]] bool sheetDrawn() const
    {
        return sheetHost->findChild<QQuickItem*>(QStringLiteral("modalSheet"))->isVisible();
    }
    [[nodiscard]] std::size_t screens() const { return vm->stack().current().items.size(); }
    QQuickItem* drawer() const { return scene.find(QStringLiteral("menuDrawer")); }

    ui::menu::MenuVM* menu = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<RedSheetProvider> sheetProvider;
    std::unique_ptr<QQuickItem> sheetHost;
};

TEST_F(RootUITest, AScreenUnderAPopUpTakesNoInput)
{
    ASSERT_EQ(screens(), 1u);
    QQuickItem* servers = scene.find(QStringLiteral("serversButton"));
    ASSERT_NE(servers, nullptr);
    vm->navigator()->showPopUp(std::make_shared<const SuccessArgs>(common::text::TextString{QStringLiteral("Done")}));
    settle(500);
    scene.save(scene.grab(), QStringLiteral("root_popup_over_main.png"));
    // The pop-up's card is in the middle; the server row below it is covered by the scrim.
    scene.click(servers);
    settle(500);
    EXPECT_EQ(screens(), 1u) << "the tap reached the screen under the pop-up";

    vm->closePopUp();
    settle(500);
    scene.click(servers);
    settle(800);
    EXPECT_EQ(screens(), 2u) << "without the pop-up the tap opens the server list";
}

TEST_F(RootUITest, TheDrawerOpensFromItsViewModelAndATapBesideItClosesItAndSaysSo)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(drawer(), nullptr);
    EXPECT_FALSE(drawer()->isVisible());
    menu->openMenu();
    settle(500);
    EXPECT_TRUE(drawer()->isVisible());
    EXPECT_DOUBLE_EQ(drawer()->x(), 0.0);
    scene.save(scene.grab(), QStringLiteral("root_drawer_open.png"));

    scene.click(scene.find(QStringLiteral("drawerStrip")));
    settle(500);
    EXPECT_FALSE(menu->isDrawerOpen());
    EXPECT_FALSE(drawer()->isVisible());
}

TEST_F(RootUITest, ADragFromTheEdgeNeverOpensTheDrawer)
{
    ASSERT_NE(menu, nullptr);
    QQuickItem* root = scene.find(QStringLiteral("cnRootUI"));
    scene.press(root, QPointF(2, 400));
    for (int x = 10; x <= 300; x += 30) {
        scene.move(root, QPointF(x, 400));
        settle(20);
    }
    scene.release(root, QPointF(300, 400));
    settle(500);
    EXPECT_FALSE(menu->isDrawerOpen());
    EXPECT_FALSE(drawer()->isVisible());
}

TEST_F(RootUITest, DraggingTheOpenDrawerShutClosesItAndSaysSo)
{
    ASSERT_NE(menu, nullptr);
    menu->openMenu();
    settle(500);
    ASSERT_TRUE(drawer()->isVisible());
    // On the panel, over the free gap between the options and the contact section.
    QQuickItem* root = scene.find(QStringLiteral("cnRootUI"));
    scene.press(root, QPointF(300, 450));
    for (int x = 280; x >= 0; x -= 20) {
        scene.move(root, QPointF(x, 450));
        settle(20);
    }
    scene.release(root, QPointF(0, 450));
    settle(600);
    EXPECT_FALSE(menu->isDrawerOpen());
    EXPECT_FALSE(drawer()->isVisible());
}

TEST_F(RootUITest, TheModalSheetKeepsItsContentWhileItSlidesOutAndSwitchesToAReplacementAtOnce)
{
    redSheetRoot();
    const QColor red(0xE0, 0x20, 0x20);
    EXPECT_FALSE(sheetDrawn()) << "no modal: nothing drawn";

    vm->navigator()->showModal(std::make_shared<const TestModal>(1));
    settle(600);
    QObject* first = vm->modalObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shownModal(), first);
    EXPECT_TRUE(sheetDrawn());
    EXPECT_EQ(scene.grab().pixelColor(200, 700), red);

    // Another modal in its place: the sheet shows it at once.
    vm->navigator()->showModal(std::make_shared<const TestModal>(2));
    scene.processEvents();
    QObject* second = vm->modalObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(shownModal(), second);
    settle(600);
    EXPECT_EQ(scene.grab().pixelColor(200, 700), red);

    // Dismissed by the view model: the sheet slides out with its content, then lets it go.
    vm->closeModalSheet();
    settle(50);
    EXPECT_EQ(vm->modalObject(), nullptr);
    EXPECT_EQ(shownModal(), second);
    EXPECT_TRUE(sheetDrawn());
    settle(1000);
    EXPECT_EQ(shownModal(), nullptr);
    EXPECT_FALSE(sheetDrawn());
    EXPECT_NE(scene.grab().pixelColor(200, 700), red);
}

TEST_F(RootUITest, AModalDismissedWhileItSlidesInHidesAndATapAboveTheSheetEmptiesTheSlot)
{
    redSheetRoot();
    vm->navigator()->showModal(std::make_shared<const TestModal>(1));
    settle(50); // still sliding in
    QObject* modal = vm->modalObject();
    ASSERT_NE(modal, nullptr);
    vm->closeModalSheet();
    settle(50);
    EXPECT_EQ(shownModal(), modal) << "kept while the sheet leaves";
    settle(1000);
    EXPECT_EQ(shownModal(), nullptr);
    EXPECT_FALSE(sheetDrawn());

    vm->navigator()->showModal(std::make_shared<const TestModal>(3));
    settle(600);
    ASSERT_TRUE(sheetDrawn());
    scene.click(sheetHost->findChild<QQuickItem*>(QStringLiteral("modalCloseArea")), QPointF(200, 100));
    settle(1000);
    EXPECT_EQ(vm->modalObject(), nullptr) << "the user's close empties the slot";
    EXPECT_EQ(shownModal(), nullptr);
    EXPECT_FALSE(sheetDrawn());
}

TEST_F(RootUITest, AnAccentMessageDrawsItsTargetAgainAboveTheBackdrop)
{
    // A snapshot as the share screen's replier takes it: window pixels, the picture of the button.
    QImage snapshot(60, 40, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(QColor(0xE0, 0x20, 0x20));
    common::accent::AccentMessageItem item;
    item.accentInfo = common::accent::AccentInfo{QPointF(100, 200), common::accent::BitmapImage{snapshot}, false};
    bed.get<common::accent::AccentManager>()->showMessage(item);
    settle(500);
    const QImage image = scene.grab();
    scene.save(image, QStringLiteral("root_accent_message.png"));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x10, 0x10, 0x10)) << "the backdrop hides the screen";
    // The target at its own place and size, over the backdrop, with the tail under it.
    EXPECT_EQ(image.pixelColor(101, 201), QColor(0xE0, 0x20, 0x20));
    EXPECT_EQ(image.pixelColor(130, 220), QColor(0xE0, 0x20, 0x20));
    EXPECT_EQ(image.pixelColor(158, 238), QColor(0xE0, 0x20, 0x20));
    EXPECT_EQ(image.pixelColor(99, 220), QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(image.pixelColor(130, 243), QColor(0x10, 0x10, 0x10));

    // A tap on the target closes the message.
    scene.click(scene.find(QStringLiteral("accentTarget")));
    settle(500);
    EXPECT_FALSE(bed.get<common::accent::AccentManager>()->message().value().has_value());
    EXPECT_NE(scene.grab().pixelColor(5, 5), QColor(0x10, 0x10, 0x10));
}

// The main screen is made again when it comes back to the top (only the top screen exists at
// rest): its support sheet shows as its view model holds it, and goes on working.
class SupportSheetOnReturn : public RootUITest, public ::testing::WithParamInterface<bool> {
protected:
    // The sheet's header as drawn, in the window, or an empty rectangle when there is none.
    [[nodiscard]] QRectF header() const
    {
        QQuickItem* item = scene.find(QStringLiteral("supportHeader"));
        if (item == nullptr || !item->isVisible()) {
            return {};
        }
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    void tapTheHeader()
    {
        scene.click(scene.find(QStringLiteral("supportHeaderClick")));
        settle(1500);
    }
};

TEST_P(SupportSheetOnReturn, ShowsItAsItsViewModelHoldsItAndItStillOpensAndCloses)
{
    const bool open = GetParam();
    const QRectF closed = header();
    ASSERT_EQ(closed.bottom(), 800) << "the closed sheet shows its header at the bottom";
    if (open) {
        tapTheHeader();
    }
    const QRectF before = header();
    ASSERT_EQ(before.top() < closed.top() - 100, open);

    vm->navigator()->push(std::make_shared<const FaqArgs>(QStringLiteral("support@tanvex.test")));
    settle(1000);
    ASSERT_EQ(screens(), 2u);
    // Back leaves the other screen: the hidden main screen's sheet takes none, open or not.
    scene.key(Qt::Key_Back);
    settle(1000);
    ASSERT_EQ(screens(), 1u);
    const QImage image = scene.grab();
    scene.save(image, QString::fromLatin1(open ? "root_support_sheet_open_on_return.png"
                                               : "root_support_sheet_closed_on_return.png"));
    EXPECT_EQ(header(), before) << "the sheet is not where it was left";
    // Its header bar is drawn there (bg2, not the screen behind it).
    QQuickItem* bar = scene.find(QStringLiteral("supportHeaderBar"));
    ASSERT_NE(bar, nullptr);
    const QPointF inBar = bar->mapToScene(QPointF(bar->width() / 2 + 40, bar->height() / 2 + 10));
    EXPECT_EQ(image.pixelColor(inBar.toPoint()), bar->property("color").value<QColor>());

    // A tap on the header moves it; back closes an open one; the header stays on screen.
    tapTheHeader();
    EXPECT_EQ(header().bottom() == 800, open) << "a tap on the header does nothing";
    if (!open) {
        scene.key(Qt::Key_Back); // the sheet's back callback takes it
        settle(1500);
        EXPECT_EQ(screens(), 1u);
    }
    EXPECT_EQ(header(), closed);
    tapTheHeader();
    EXPECT_LT(header().top(), closed.top() - 100);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sheet, SupportSheetOnReturn, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Open" : "Closed"; });

} // namespace
} // namespace tanvex::app::root
