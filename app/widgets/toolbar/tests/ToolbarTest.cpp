/*
 * Loads one toolbar into a 360 by 120 scene under a virtual clock and checks its layout, title,
 * fades and clicks. The tests push a state through the toolbarState property, move the clock by
 * hand so that animations reach a known point, and then read QML properties or grabbed pixels.
 * Items are looked up by object name, so the names set in the QML are part of what the tests rely
 * on.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins need these references; without them the linker may drop a module
// and its import in the scene would fail.
Q_IMPORT_QML_PLUGIN(Tanvex_App_Widgets_ToolbarPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_TextsPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_App_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ImagesPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

namespace tanvex::app {
namespace {

using common::coroutines::ScopedVirtualClock;
using common::presentation::AnyValue;
using common::presentation::Callback;
using common::presentation::ToolbarAction;
using common::presentation::ToolbarState;
using common::presentation::testing::QmlTestScene;

// Fixed values whatever machine runs the tests; the platform is macOS, so code that branches on it
// takes the same path everywhere.
class MacIdentity final : public common::utils::AppIdentity {
public:
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
};

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest()
    {
        // Set before the scene loads, so that whatever reads the identity while the QML is being
        // created finds this one.
        common::utils::setIdentity(std::make_shared<MacIdentity>());
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(scene.load(R"(import QtQuick
            import Tanvex.App.Widgets.Toolbar
            Rectangle { color: "#1D1F28"
                ToolbarUI { objectName: "toolbar"; width: parent.width } })"))
            << scene.errors().toStdString();
        toolbar = scene.find("toolbar");
    }
    ~ToolbarTest() override
    {
        // Deletions posted with deleteLater wait for an event loop; sending them here, after the
        // scene is gone, runs them while clock still exists.
        holder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ToolbarAction back(common::icons::AppVectorIcons icon = common::icons::AppVectorIcons::Back)
    {
        return ToolbarAction(AnyValue(common::images::ImageData(common::icons::imageData(icon))),
                             Callback([this] { ++backs; }));
    }
    void show(const ToolbarState& state) { toolbar->setProperty("toolbarState", QVariant::fromValue(state)); }
    // Null both when the slot is missing and when the slot holds no item of that name, so callers
    // assert on the result before using it.
    QQuickItem* slotContent(const char* slot, const char* name)
    {
        auto* s = scene.find(slot);
        return s ? s->findChild<QQuickItem*>(name) : nullptr;
    }

    // Declared first and so destroyed last: the scene lives entirely under the virtual clock.
    ScopedVirtualClock clock;
    int backs = 0;
    std::unique_ptr<QmlTestScene> holder = std::make_unique<QmlTestScene>(QSize(360, 120));
    // Refers into holder, so it has to be declared after it and must not be used once the
    // destructor has reset holder.
    QmlTestScene& scene = *holder;
    QQuickItem* toolbar = nullptr;
};

TEST_F(ToolbarTest, WithoutAStateTheBarIsEmptyAnd56High)
{
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->height(), 56);
    EXPECT_FALSE(scene.find("toolbarTitle")->isVisible());
    auto* leading = slotContent("toolbarLeading", "toolbarPlaceholder");
    auto* trailing = slotContent("toolbarTrailing", "toolbarPlaceholder");
    ASSERT_TRUE(leading && trailing);
    EXPECT_EQ(leading->width(), 20);
    EXPECT_EQ(scene.find("toolbarLeading")->x(), 0); // inside the bar, which starts 8 dp in
    EXPECT_EQ(scene.find("toolbarBar")->x(), 8);
    // Relative to the bar, which is 8 in from both sides: 360 - 2 * 8 = 344 is its right edge.
    EXPECT_EQ(scene.find("toolbarTrailing")->x() + scene.find("toolbarTrailing")->width(), 360 - 16);
}

TEST_F(ToolbarTest, ALongTitleWrapsCentredAndTheBarKeepsItsHeight)
{
    show(ToolbarState(common::text::TextString{QStringLiteral("Choose the server you connect to from the list")},
                      back(), std::nullopt, std::nullopt));
    auto* title = scene.find("toolbarTitle");
    ASSERT_TRUE(title->isVisible());
    EXPECT_GE(title->property("lineCount").toInt(), 2);
    EXPECT_EQ(title->width(), 360 - 16);
    EXPECT_EQ(toolbar->height(), 56);
    // The title's centre lies at half of the bar's 56; the tolerance of 1 leaves room for rounding
    // of the text height.
    EXPECT_NEAR(title->y() + title->height() / 2, 28, 1);
    const QImage image = scene.grab();
    scene.save(image, "toolbar_long_title.png");
}

TEST_F(ToolbarTest, AnEqualActionDoesNotFadeADifferentOneFadesFor300Ms)
{
    const ToolbarAction action = back();
    show(ToolbarState(std::nullopt, action, std::nullopt, std::nullopt));
    auto* leading = scene.find("toolbarLeading");
    // Lets any fade caused by the first action run out, so that the next check starts from rest.
    clock->advanceBy(400);
    ASSERT_FALSE(leading->property("fading").toBool());
    // The same action value in a state that differs by its title: the slot has to compare actions,
    // not whole states.
    show(ToolbarState(common::text::TextString{QStringLiteral("Title")}, action, std::nullopt, std::nullopt));
    EXPECT_FALSE(leading->property("fading").toBool());

    show(ToolbarState(std::nullopt, back(common::icons::AppVectorIcons::Close), std::nullopt, std::nullopt));
    EXPECT_TRUE(leading->property("fading").toBool());
    // 290 ms is just short of the 300 ms fade, and 20 ms more make 310, just past it.
    clock->advanceBy(290);
    EXPECT_TRUE(leading->property("fading").toBool());
    clock->advanceBy(20);
    EXPECT_FALSE(leading->property("fading").toBool());
    // Taking the action away is a change too, so the slot fades to its placeholder.
    show(ToolbarState(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(leading->property("fading").toBool());
    clock->advanceBy(310);
    EXPECT_TRUE(slotContent("toolbarLeading", "toolbarPlaceholder"));
}

TEST_F(ToolbarTest, AClickInTheButtonsSquareCallsTheActionOnceAndTheIconIsWhite)
{
    show(ToolbarState(std::nullopt, back(), std::nullopt, std::nullopt));
    clock->advanceBy(400);
    auto* button = slotContent("toolbarLeading", "toolbarButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width(), 40);
    scene.click(button, {2, 2}); // a corner of the square
    EXPECT_EQ(backs, 1);
    scene.click(button);
    EXPECT_EQ(backs, 2);
    clock->advanceBy(400);
    const QImage image = scene.grab();
    scene.save(image, "toolbar_back.png");
    // The middle 20 by 20 of the 40 wide button, since (40 - 20) / 2 = 10. Scene coordinates are
    // used as pixel positions, so the grabbed image must have one pixel per scene unit.
    const QPointF topLeft = button->mapToScene({10, 10});
    int white = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QColor c = image.pixelColor(static_cast<int>(topLeft.x()) + x, static_cast<int>(topLeft.y()) + y);
            // Adds 1 for a pixel whose three channels are all above 230; the background #1D1F28
            // (29, 31, 40) is far below that.
            white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    }
    EXPECT_GT(white, 4); // a thin chevron
}

} // namespace
} // namespace tanvex::app
