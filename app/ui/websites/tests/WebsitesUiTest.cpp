// The websites screen's QML offscreen: the list, the add field, a row with its edit form, the
// row's head and the text field, with a view model that records what it is sent. Pictures go to
// the test's output folder (400 x 800 and 1000 x 800): look at them.
#include "app/ui/servers/testing/ServersScene.h"
#include "app/ui/servers/testing/ServersTesting.h"
#include "app/ui/websites/viewmodels/WebsitesVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/presentation/theme/AppColors.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin is registered only if it is imported by its class name. Without
// its line here, a QML import of that module fails when the scene loads, so a module newly used by
// the screen may need a line as well.
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_WebsitesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Websites_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Websites_ViewmodelsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Servers_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Ui_Account_Account_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_LayoutPlugin)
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

namespace tanvex::app::ui::websites {
namespace {

using common::presentation::AppColors;
using common::text::TextString;
using servers::testing::ServersScene;

// A view model whose state the test sets and whose actions it records.
class RecordingVM final : public WebsitesVM {
public:
    // The base class takes a function that makes the first state, not the state itself. The sites
    // are moved into that function and copied out when it runs, and the callback handed to the
    // state does nothing.
    explicit RecordingVM(QList<WebsitesItem> sites, std::shared_ptr<common::component::ComponentContext> context)
        : WebsitesVM(
              [sites = std::move(sites)] {
                  return initialWebsitesState(navigation::WebsitesArgs(sites), common::presentation::Callback([] {}));
              },
              std::move(context))
    {
    }

    // Replaces the real handling: the action is kept as text and goes no further. Nothing is
    // added, edited or deleted as a result, so a test that wants a new list calls show() itself.
    void sendAction(WebsitesAction action) override { actions.append(action.toString()); }
    void show(QList<WebsitesItem> sites)
    {
        // Starts from a copy of the current state, so only the list changes and the rest of the
        // state stays as it was.
        WebsitesState s = stateValue();
        s.websites = std::move(sites);
        setStateValue(std::move(s));
    }
    // Stands in for the real success: the screen hears of it through this event, not through the
    // recorded action.
    void siteWasAdded() { emitEvent(WebsitesEvent::SiteAddedSuccessfully{}); }

    QStringList actions;
};

// Goes through the real mapping, so an id such as "a", which is no preset, gets the optimal icon
// tinted black. The icon address is left empty, so no web picture is involved.
WebsitesItem site(const char* id, const char* title, const char* url)
{
    return toWebsitesItem(common::websites::WebsiteModel{QString::fromLatin1(id), QString::fromLatin1(url), QString(),
                                                         QString::fromLatin1(title)});
}

// Adds up the differences of the three channels and ignores alpha. With the default of 24,
// channels that are off by 6, 1 and 6 give 13 and pass, while 10 off in each gives 30 and fails.
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor pixelAt(const QImage& image, QQuickItem* item, QPointF at)
{
    // Scene coordinates are used directly as pixels, which holds as long as the image has one
    // pixel per unit. The image must show the current layout, because the item's position is read
    // now and not when the image was taken.
    const QPointF p = item->mapToScene(at);
    return image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// open() shows the whole screen with a recording view model; load() shows a piece of QML without
// one. Each builds a new scene, so item pointers from an earlier scene must not be used
// afterwards. Tests pass time on the virtual clock with settle() and frames() instead of waiting.
class WebsitesUiTest : public ::testing::Test {
protected:
    // The built-in icons are drawn for the desktop.
    void SetUp() override { servers::testing::useIdentity(false); }

    // The screen of a recording view model with `sites`, in a window of `size`.
    void open(QList<WebsitesItem> sites, QSize size = {400, 800})
    {
        scene.reset(); // before the view model it shows
        vm = common::presentation::makeViewModel<RecordingVM>(std::move(sites), common::component::contextStub());
        scene = std::make_unique<ServersScene>(*clock, size);
        // Must come before load(), because the QML below binds to this name while it is being
        // created.
        scene->expose(QStringLiteral("websitesVm"), vm.get());
        ASSERT_TRUE(scene->load(R"(import QtQuick
            import Tanvex.Ui.Websites
            Item { WebsitesScreen { anchors.fill: parent; vm: websitesVm } })"));
        settle();
    }
    void load(const QByteArray& qml, QSize size = {400, 200})
    {
        scene = std::make_unique<ServersScene>(*clock, size);
        ASSERT_TRUE(scene->load(qml));
        settle();
    }
    // Lets what is ready happen (posted work, layout), then `ms` of virtual time, then again.
    void settle(qint64 ms = 0)
    {
        // Drawing a frame can post new work, and that work can change the layout, so the second
        // round picks up what the first one caused.
        for (int i = 0; i < 2; ++i) {
            scene->scene().processEvents();
            (void)scene->scene().grab();
        }
        if (ms > 0) {
            // The whole time passes in one step, and the inner call, with no time of its own, then
            // handles what came due. To look at an animation midway, use frames().
            clock->advanceBy(ms);
            settle();
        }
    }
    // `ms` of virtual time frame by frame, each frame laid out and drawn, as on a screen.
    void frames(qint64 ms)
    {
        // The last step is cut to what remains: frames(100) makes six steps of 16, which is 96,
        // and one of 4.
        for (qint64 t = 0; t < ms; t += 16) {
            clock->advanceBy(std::min<qint64>(16, ms - t));
            scene->scene().processEvents();
            (void)scene->scene().grab();
        }
    }
    [[nodiscard]] QQuickItem* find(const QString& name) const { return scene->find(name); }
    // Rows are found by the site's id and not by position, so the same call follows a row as the
    // list changes.
    [[nodiscard]] QQuickItem* row(const QString& id) const { return find(QStringLiteral("websiteRow_") + id); }
    // Searches below one item only. Rows share names such as "editButton" and "deleteButton", so
    // with several rows a search of the whole scene could hit the wrong one. The item must not be
    // null.
    [[nodiscard]] static QQuickItem* inside(QQuickItem* item, const char* name)
    {
        return item->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // The text field inside a field item (AppBasicTextField).
    [[nodiscard]] static QString fieldText(QQuickItem* field)
    {
        return inside(field, "fieldInput")->property("text").toString();
    }
    // The keys go to the window and reach whatever has the focus, so a test has to focus a field
    // first. Only Latin-1 characters can be typed this way.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClick(&scene->scene().window(), c.toLatin1());
        }
        settle();
    }

    // Members are destroyed in reverse order: first the scene, then the view model it shows, and
    // last the clock the scene was built on. Reordering these lines would break that.
    common::coroutines::ScopedVirtualClock clock;
    std::shared_ptr<RecordingVM> vm;
    std::unique_ptr<ServersScene> scene;
};

// --- the list ---

TEST_F(WebsitesUiTest, WithoutSitesTheListHoldsTheAddFieldAndTheCaptionOnly)
{
    open({});
    ASSERT_NE(find("addNewWebsite"), nullptr);
    EXPECT_TRUE(find("addNewWebsite")->isVisible());
    EXPECT_EQ(inside(find("websitesSectionHeader"), "sectionHeaderText")->property("text").toString(), "SAVED SITES");
    // The add field and the caption are not counted as rows of the list.
    EXPECT_EQ(find("websitesList")->property("count").toInt(), 0);
    EXPECT_EQ(find("toolbarTitle")->property("text").toString(), "Websites");
}

TEST_F(WebsitesUiTest, TheFirstAndLastRowsCloseTheGroup)
{
    open({site("a", "A", "https://a.test")});
    EXPECT_TRUE(row("a")->property("isFirst").toBool());
    EXPECT_TRUE(row("a")->property("isLast").toBool());

    // Row a was both first and last and now has to give up being last, so the flags must follow
    // the list and not be set once when the row is made.
    vm->show({site("a", "A", "https://a.test"), site("b", "B", "https://b.test"), site("c", "C", "https://c.test")});
    settle(1000);
    const QStringList ids{"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(ids[i])->property("isFirst").toBool(), i == 0) << i;
        EXPECT_EQ(row(ids[i])->property("isLast").toBool(), i == 2) << i;
    }
}

TEST_F(WebsitesUiTest, ARowKeepsItsEditStateWhenASiteIsAddedAbove)
{
    open({site("a", "A", "https://a.test"), site("b", "B", "https://b.test")});
    QQuickItem* b = row("b");
    // Set on the row element itself and unknown to the view model, so it survives only if the list
    // keeps this element when the new list arrives. The pointer is compared below for the same
    // reason.
    b->setProperty("editing", true);
    settle(1000);
    // The position in the scene includes any shift an animation applies, whereas y() gives only
    // the place in the layout. The test compares the two to see the move start late.
    const double drawnA = row("a")->mapToScene({0, 0}).y();
    vm->show(
        {site("new", "New", "https://new.test"), site("a", "A", "https://a.test"), site("b", "B", "https://b.test")});
    settle();
    // Laid out one row lower, still drawn where it was; the new row fades in.
    EXPECT_GT(row("a")->y(), row("new")->y());
    EXPECT_DOUBLE_EQ(row("a")->mapToScene({0, 0}).y(), drawnA);
    EXPECT_LT(row("new")->opacity(), 0.5);
    settle(1000);
    EXPECT_EQ(row("b"), b);
    EXPECT_TRUE(b->property("editing").toBool());
    // A closed row is 56 high, so one new row above moves this one by exactly that much.
    EXPECT_DOUBLE_EQ(row("a")->mapToScene({0, 0}).y(), drawnA + 56);
    EXPECT_LT(row("a")->y(), b->y());
    EXPECT_DOUBLE_EQ(row("new")->opacity(), 1.0);

    // A row that leaves fades out, then goes.
    vm->show({site("new", "New", "https://new.test"), site("b", "B", "https://b.test")});
    // No virtual time passes here, so the leaving row must still be found; the full second that
    // follows lets its fade end.
    settle();
    ASSERT_NE(row("a"), nullptr);
    settle(1000);
    EXPECT_EQ(row("a"), nullptr);
    EXPECT_EQ(row("b"), b);
}

TEST_F(WebsitesUiTest, PresetsNarrowAndWide)
{
    // The second pass replaces both the view model and the scene, so nothing carries over from the
    // narrow window. The pictures are for looking at; the name of one row is all that is checked.
    for (const QSize size : {QSize(400, 800), QSize(1000, 800)}) {
        open(WebsitesState::sampleList(), size);
        const QImage image = scene->settledGrab();
        scene->save(image, QStringLiteral("websites_presets_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_EQ(inside(row("youtube"), "siteShortName")->property("text").toString(), "YouTube");
    }
}

// --- the add field ---

TEST_F(WebsitesUiTest, TheAddFieldOpensWithThePrefixAndSubmitsWhatItShows)
{
    open({});
    QQuickItem* add = find("addNewWebsite");
    scene->scene().click(add);
    settle(400);
    ASSERT_TRUE(add->property("expanded").toBool());
    QQuickItem* field = find("addWebsiteField");
    ASSERT_NE(field, nullptr);
    QQuickItem* input = inside(field, "fieldInput");
    EXPECT_EQ(input->property("text").toString(), "https://");
    EXPECT_EQ(input->property("cursorPosition").toInt(), 8);
    EXPECT_TRUE(input->hasActiveFocus());

    // Save on the bare prefix submits it; the row stays open.
    scene->scene().click(find("addWebsiteSave"));
    settle();
    EXPECT_EQ(vm->actions, QStringList{"Add(url=https://)"});
    EXPECT_TRUE(add->property("expanded").toBool());

    // The field is not clicked again, so this also shows that the input still takes the keys after
    // a click on Save.
    type(QStringLiteral("example.com"));
    EXPECT_EQ(input->property("text").toString(), "https://example.com");
    // The keyboard action submits like Save.
    scene->scene().key(Qt::Key_Return);
    settle();
    EXPECT_EQ(vm->actions.last(), "Add(url=https://example.com)");
    EXPECT_EQ(input->property("text").toString(), "https://example.com");

    // Close, then open again: the prefix again.
    scene->scene().click(find("addWebsiteClose"));
    settle(1000);
    EXPECT_FALSE(add->property("expanded").toBool());
    // When closed, the field is gone from the scene and not just hidden, which is why reopening
    // starts from the prefix and not from the last text.
    EXPECT_EQ(find("addWebsiteField"), nullptr);
    scene->scene().click(add);
    settle(400);
    EXPECT_EQ(fieldText(find("addWebsiteField")), "https://");
}

TEST_F(WebsitesUiTest, TheAddFieldScrolledAwayLetsGoOfWhatItHeld)
{
    QList<WebsitesItem> sites;
    // Forty rows make the list far taller than the window, so the add field can be scrolled well
    // out of sight.
    for (int i = 0; i < 40; ++i) {
        const QByteArray n = QByteArray::number(i);
        sites.append(site("s" + n, "Site " + n, "https://site" + n + ".test"));
    }
    open(sites);
    scene->scene().click(find("addNewWebsite"));
    settle(400);
    type(QStringLiteral("example.com"));
    ASSERT_EQ(fieldText(find("addWebsiteField")), "https://example.com");
    QQuickItem* list = find("websitesList");
    // The resting position is read and not taken as zero, since a list view may place what stands
    // above its first row at negative positions.
    const double top = list->property("contentY").toDouble();
    // Measured while the field is open. The closed one is compared with it further down, so
    // opening must not change the height the item takes up in the list.
    const double placeHeight = find("addNewWebsite")->height();

    // Far down the list the field is gone; the rows keep their places.
    list->setProperty("contentY", top + 1500);
    settle(400);
    EXPECT_EQ(find("addNewWebsite"), nullptr);
    // Back at the top it is there again, closed, as at its first showing.
    list->setProperty("contentY", top);
    settle(400);
    QQuickItem* add = find("addNewWebsite");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->property("expanded").toBool());
    EXPECT_EQ(find("addWebsiteField"), nullptr);
    EXPECT_EQ(add->height(), placeHeight);
    // Opened again it starts from the prefix.
    scene->scene().click(add);
    settle(400);
    EXPECT_EQ(fieldText(find("addWebsiteField")), "https://");
}

TEST_F(WebsitesUiTest, OnAWideWindowTheAddCardsHoverTintKeepsToItsRoundedCorners)
{
    open({}, {1000, 800});
    QQuickItem* card = inside(find("addNewWebsite"), "optionRow");
    ASSERT_NE(card, nullptr);
    scene->scene().hover(card);
    settle();
    const QImage hovered = scene->scene().grab();
    scene->save(hovered, QStringLiteral("websites_add_hovered_1000x800.png"));
    const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    // The page colour is sampled 3 pixels to the left of the card, from the same image, so the
    // corner checks need no fixed colour.
    const QColor page = hovered.pixelColor(int(r.left()) - 3, int(r.center().y()));
    // Makes sure there is a tint at all. Without it the corners would match the page even if
    // hovering did nothing.
    EXPECT_FALSE(near(hovered.pixelColor(int(r.center().x()), int(r.bottom()) - 3), QColor(Qt::black), 6))
        << "the hover tint shows";
    // The right and bottom edges of a QRectF lie just past the last pixel, so going back 2 there
    // matches going in by 1 at the left and top: each point is one pixel in from its corner.
    for (const QPointF corner : {r.topLeft() + QPointF(1, 1), r.topRight() + QPointF(-2, 1),
                                 r.bottomLeft() + QPointF(1, -2), r.bottomRight() + QPointF(-2, -2)}) {
        EXPECT_TRUE(near(hovered.pixelColor(corner.toPoint()), page, 6)) << corner.x() << ", " << corner.y();
    }
}

TEST_F(WebsitesUiTest, ASuccessClosesTheAddFieldAndAFailureLeavesItOpen)
{
    open({});
    QQuickItem* add = find("addNewWebsite");
    scene->scene().click(add);
    settle(400);
    type(QStringLiteral("ftp://x"));
    scene->scene().click(find("addWebsiteSave"));
    settle(400);
    // The view model refused it (no event): still open, the text kept.
    EXPECT_TRUE(add->property("expanded").toBool());
    EXPECT_EQ(fieldText(find("addWebsiteField")), "https://ftp://x");

    // The recording view model never announces a success by itself, so the test does it, as if the
    // address had been accepted.
    vm->siteWasAdded();
    settle(400);
    EXPECT_FALSE(add->property("expanded").toBool());
    // A notification while closed changes nothing.
    vm->siteWasAdded();
    settle(400);
    EXPECT_FALSE(add->property("expanded").toBool());
}

TEST_F(WebsitesUiTest, AddFieldOpenNarrowAndWide)
{
    for (const QSize size : {QSize(400, 800), QSize(1000, 800)}) {
        open(WebsitesState::sampleList(), size);
        scene->scene().click(find("addNewWebsite"));
        settle(400);
        type(QStringLiteral("example.com"));
        const QImage image = scene->settledGrab();
        scene->save(image, QStringLiteral("websites_add_open_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(find("addWebsiteButtons")->isVisible());
    }
}

// --- a row ---

TEST_F(WebsitesUiTest, ATapOpensTheSiteOutsideEditModeOnly)
{
    open({site("a", "A", "https://a.test")});
    QQuickItem* a = row("a");
    scene->scene().click(a, {60, 28});
    settle();
    EXPECT_EQ(vm->actions, QStringList{"Open(url=https://a.test)"});
    scene->scene().click(find("openButton"));
    settle();
    EXPECT_EQ(vm->actions.last(), "Open(url=https://a.test)");

    scene->scene().click(find("editButton"));
    // The form must have reached its full height, because the click below is placed by the
    // distance from the row's bottom edge.
    settle(1000);
    ASSERT_TRUE(a->property("editing").toBool());
    vm->actions.clear();
    // Beside the fields, in the form's empty space.
    scene->scene().click(a, {a->width() - 130, a->height() - 8});
    settle();
    EXPECT_TRUE(vm->actions.isEmpty()) << vm->actions.join(u'|').toStdString();
}

TEST_F(WebsitesUiTest, DeleteIsSentAtOnce)
{
    open({site("a", "A", "https://a.test"), site("b", "B", "https://b.test")});
    // Both rows have a button of this name, so it is looked up inside row b; the id in the
    // recorded action confirms which row was hit.
    scene->scene().click(inside(row("b"), "deleteButton"));
    settle();
    EXPECT_EQ(vm->actions, QStringList{"Delete(id=b)"});
}

TEST_F(WebsitesUiTest, CloseKeepsTheTypedTextAndSaveSendsItThenLeavesEditMode)
{
    open({site("a", "Alpha", "https://a.test")});
    QQuickItem* a = row("a");
    scene->scene().click(inside(a, "editButton"));
    settle(1000);
    QQuickItem* title = find("titleField");
    ASSERT_NE(title, nullptr);
    // Entering edit mode moves no focus.
    EXPECT_FALSE(inside(title, "fieldInput")->hasActiveFocus());
    EXPECT_EQ(fieldText(title), "Alpha");
    EXPECT_EQ(fieldText(find("urlField")), "https://a.test");

    // The click has to leave the cursor behind "Alpha", because only then does typing "bet" make
    // "Alphabet".
    scene->scene().click(inside(title, "fieldInput"));
    settle();
    type(QStringLiteral("bet"));
    EXPECT_EQ(fieldText(title), "Alphabet");
    scene->scene().click(find("closeButton"));
    settle(1000);
    EXPECT_FALSE(a->property("editing").toBool());
    // Close sends nothing, and the row itself keeps the draft, which is why the form opened again
    // below still shows "Alphabet".
    EXPECT_TRUE(vm->actions.isEmpty());

    scene->scene().click(find("editButton"));
    settle(1000);
    EXPECT_EQ(fieldText(find("titleField")), "Alphabet");
    scene->scene().click(find("saveButton"));
    settle();
    EXPECT_EQ(vm->actions, QStringList{"Edit(id=a, title=Alphabet, url=https://a.test)"});
    // Edit mode ends 50 ms after Save: at 49 the form is still open, and one more millisecond
    // closes it. The settle() before the check of the action adds nothing to this count.
    settle(49);
    EXPECT_TRUE(a->property("editing").toBool());
    settle(1);
    EXPECT_FALSE(a->property("editing").toBool());
}

TEST_F(WebsitesUiTest, TheKeyboardActionMovesFromTheTitleToTheAddressAndThenSaves)
{
    open({site("a", "Alpha", "https://a.test")});
    QQuickItem* a = row("a");
    scene->scene().click(inside(a, "editButton"));
    settle(1000);
    EXPECT_EQ(inside(find("urlField"), "fieldInput")->property("cursorPosition").toInt(), 14);
    EXPECT_EQ(inside(find("titleField"), "fieldInput")->property("cursorPosition").toInt(), 5);
    scene->scene().click(inside(find("titleField"), "fieldInput"));
    settle();
    scene->scene().key(Qt::Key_Return);
    settle();
    QQuickItem* url = inside(find("urlField"), "fieldInput");
    EXPECT_TRUE(url->hasActiveFocus());
    EXPECT_EQ(url->property("cursorPosition").toInt(), 14);
    EXPECT_TRUE(vm->actions.isEmpty());
    // Lands at the end of the address because the cursor was at 14 when the focus arrived.
    type(QStringLiteral("/x"));
    scene->scene().key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(url->hasActiveFocus());
    EXPECT_EQ(vm->actions, QStringList{"Edit(id=a, title=Alpha, url=https://a.test/x)"});
    // The same 50 ms delay as after a click on Save.
    settle(50);
    EXPECT_FALSE(a->property("editing").toBool());
}

TEST_F(WebsitesUiTest, TheIconAndTheNameGlideIntoTheForm)
{
    open({site("a", "Alpha", "https://a.test")});
    QQuickItem* a = row("a");
    QQuickItem* shared = inside(a, "websiteRowShared");
    // Searches again on each call and takes the visible one, because more than one child may carry
    // this name and the visible one may change during the move.
    const auto image = [&] {
        for (auto* child : shared->childItems()) {
            if (child->objectName() == "sharedElement_site_image" && child->isVisible()) {
                return child;
            }
        }
        // The cast gives both return statements the same type, which the lambda needs for its
        // return type to be deduced.
        return static_cast<QQuickItem*>(nullptr);
    };
    ASSERT_NE(image(), nullptr);
    EXPECT_DOUBLE_EQ(image()->width(), 32);
    scene->scene().click(inside(a, "editButton"));
    // Stepped in frames to catch the icon on its way: after 100 ms it must be wider than the 32 of
    // the row but not yet the 64 of the form.
    frames(100);
    EXPECT_GT(image()->width(), 32);
    EXPECT_LT(image()->width(), 64);
    settle(1500);
    EXPECT_DOUBLE_EQ(image()->width(), 64);
    EXPECT_DOUBLE_EQ(image()->y(), 12);
    EXPECT_GT(a->height(), 150);
}

TEST_F(WebsitesUiTest, EditModeNarrowAndWide)
{
    for (const QSize size : {QSize(400, 800), QSize(1000, 800)}) {
        open(WebsitesState::sampleList(), size);
        // The image is not used; the call is there so that the row has settled before the motion
        // starts.
        scene->settledGrab();
        scene->scene().click(inside(row("youtube"), "editButton"));
        frames(150);
        scene->waitForPictures();
        // A plain grab() for the picture of the motion; the one of the finished form comes from
        // settledGrab() below.
        QImage image = scene->scene().grab();
        scene->save(image, QStringLiteral("websites_edit_moving_%1x%2.png").arg(size.width()).arg(size.height()));
        image = scene->settledGrab();
        scene->save(image, QStringLiteral("websites_edit_settled_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(row("youtube")->property("editing").toBool());
    }
}

TEST_F(WebsitesUiTest, DelayedWorkEndsWithItsElement)
{
    // The loaded item owns the task scope while the counter sits on the root, so the count can
    // still be read after the Loader has dropped the item.
    load(R"(import QtQuick
        import Tanvex.Ui.Websites
        Item {
            property int done: 0
            Loader { id: holder; objectName: "holder"
                sourceComponent: Component { Item { property TaskScope tasks: TaskScope { } } } }
            function start() { holder.item.tasks.runAfter(50, () => done++); holder.item.tasks.runAfter(50, () => done++) }
        })");
    QQuickItem* root = scene->scene().root();
    // Starts two tasks of 50 ms in one scope. Both must run, which gives 2; had the second
    // replaced the first, the count would be 1.
    QMetaObject::invokeMethod(root, "start");
    settle(50);
    EXPECT_EQ(root->property("done").toInt(), 2);

    QMetaObject::invokeMethod(root, "start");
    // Switching the Loader off destroys the item, and its scope with it, before the tasks are due.
    // After 100 ms, twice their delay, the count is still 2 and not 4.
    find("holder")->setProperty("active", false);
    settle(100);
    EXPECT_EQ(root->property("done").toInt(), 2);
}

// --- the row's head ---

TEST_F(WebsitesUiTest, TheHeadIs56HighCutsALongNameAndPadsAndTintsTheIcon)
{
    // Built by hand and not with load(), because the two items must be exposed before the QML that
    // names them is loaded.
    scene = std::make_unique<ServersScene>(*clock, QSize(300, 200));
    WebsitesItem padded = WebsitesItem::facebook();
    padded.iconPaddingDp = 6.0F;
    padded.title = TextString{QStringLiteral("A very long name that does not fit in the row at all")};
    scene->expose(QStringLiteral("padded"), QVariant::fromValue(padded));
    scene->expose(QStringLiteral("generic"), QVariant::fromValue(site("x", "Generic", "https://x.test")));
    ASSERT_TRUE(scene->load(R"(import QtQuick
        import Tanvex.Ui.Websites
        Rectangle { color: "#2e3038"
            StaticWebsiteHeaderContent { objectName: "padded"; width: 200; item: padded }
            StaticWebsiteHeaderContent { objectName: "generic"; y: 60; width: 200; item: generic } })"));
    const QImage image = scene->settledGrab();
    scene->save(image, QStringLiteral("websites_header.png"));

    QQuickItem* header = find("padded");
    EXPECT_DOUBLE_EQ(header->height(), 56);
    QQuickItem* name = inside(header, "siteShortName");
    // Cut short and at most 20 high: the name stays on one line and does not wrap.
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_LE(name->height(), 20);

    // Padding 6: the picture (the blue square of the preset) in the inner 20 x 20 dp; between it
    // and the ring, the background.
    QQuickItem* picture = inside(header, "siteIconPicture");
    EXPECT_TRUE(near(pixelAt(image, picture, {10, 16}), QColor("#3b5bdb")))
        << pixelAt(image, picture, {10, 16}).name().toStdString();
    EXPECT_TRUE(near(pixelAt(image, picture, {24, 16}), QColor("#3b5bdb")));
    // Padding 6 in a 32 square leaves 6 to 26 for the picture. The points at 10 and 24 above fall
    // inside; 4 and 28 fall outside on each of the four sides and must show the colour of the
    // Rectangle behind.
    for (const QPointF outside : {QPointF(4, 16), QPointF(28, 16), QPointF(16, 4), QPointF(16, 28)}) {
        EXPECT_TRUE(near(pixelAt(image, picture, outside), QColor("#2e3038")))
            << outside.x() << "," << outside.y() << " " << pixelAt(image, picture, outside).name().toStdString();
    }

    // The generic icon (an orange disc of its own) is drawn in black.
    QQuickItem* genericPicture = inside(find("generic"), "siteIconPicture");
    EXPECT_EQ(genericPicture->property("tint").value<QColor>(), QColor(0, 0, 0));
    // The property alone would not prove that the tint is drawn, so a pixel on the left part of
    // the disc is read too.
    EXPECT_TRUE(near(pixelAt(image, genericPicture, {6, 16}), QColor(0, 0, 0)))
        << pixelAt(image, genericPicture, {6, 16}).name().toStdString();
}

// --- the text field ---

TEST_F(WebsitesUiTest, TheFieldsCaptionStaysAndItsUnderlineShowsPressAndFocus)
{
    // Neither field holds its own value. The first hands each change to the Rectangle, which
    // passes it back; the second is bound to a constant and has no handler.
    load(R"(import QtQuick
        import Tanvex.Ui.Websites
        Rectangle { color: "#2e3038"
            property textFieldValue value: WebsiteFields.atEnd("")
            AppBasicTextField { objectName: "field"; x: 10; y: 10; width: 300; hint: "URL"; value: parent.value
                onValueChange: (v) => parent.value = v }
            AppBasicTextField { objectName: "bare"; x: 10; y: 100; width: 300; value: WebsiteFields.atEnd("fixed") } })");
    QQuickItem* field = find("field");
    QQuickItem* hint = inside(field, "fieldHint");
    QQuickItem* underline = inside(field, "fieldUnderline");
    QQuickItem* input = inside(field, "fieldInput");
    EXPECT_TRUE(hint->isVisible());
    // No hint was given to the second field, so its caption takes no part in the display.
    EXPECT_FALSE(inside(find("bare"), "fieldHint")->isVisible());
    EXPECT_EQ(underline->property("color").value<QColor>(), AppColors::Default.bg3.toQColor());

    // Pressed on the caption: highlighted at once; the click then focuses the input.
    scene->scene().press(hint);
    // The button is still held down, so this is the state between press and click: the underline
    // has changed but the focus has not moved yet.
    settle();
    EXPECT_EQ(underline->property("color").value<QColor>(), AppColors::Default.text1.toQColor());
    EXPECT_FALSE(input->hasActiveFocus());
    scene->scene().release(hint);
    settle();
    EXPECT_TRUE(input->hasActiveFocus());
    EXPECT_EQ(underline->property("color").value<QColor>(), AppColors::Default.text1.toQColor());

    type(QStringLiteral("abc"));
    EXPECT_EQ(fieldText(field), "abc");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "URL");

    // A field whose caller keeps the value shows it again; its keyboard action adds no line.
    QQuickItem* bare = inside(find("bare"), "fieldInput");
    scene->scene().click(bare);
    settle();
    // The focus has gone to the other field, so the underline of the first returns to its resting
    // colour.
    EXPECT_EQ(underline->property("color").value<QColor>(), AppColors::Default.bg3.toQColor());
    type(QStringLiteral("x"));
    scene->scene().key(Qt::Key_Return);
    settle();
    EXPECT_EQ(bare->property("text").toString(), "fixed");
}

} // namespace
} // namespace tanvex::app::ui::websites
