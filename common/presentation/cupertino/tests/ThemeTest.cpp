/*
 * Loads small QML scenes and reads back, through properties on their items, what CupertinoTheme
 * and AdaptiveTheme provide at that spot in the tree. The cases go from no theme at all, through a
 * theme that follows the desktop and a nested provider, to AdaptiveTheme, which feeds both the kit
 * and the Qt Quick Controls. A dark desktop is simulated by swapping the application palette
 * before the scene is built. The last case catches engine warnings to see the error for a missing
 * AdaptiveTheme.
 */
#include "common/presentation/cupertino/AdaptiveTheme.h"
#include "common/presentation/cupertino/CupertinoTheme.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace tanvex::common::cupertino;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// name must match a property the object has; an unknown one yields an invalid colour instead of an
// error.
QColor color(QObject* o, const char* name)
{
    return o->property(name).value<QColor>();
}

// Makes the application look like a dark desktop for the life of the object. The palette is global
// to the process, so the destructor puts the saved one back, also when a fatal assertion leaves
// the test early.
class DarkDesktop {
public:
    DarkDesktop() : m_saved(QGuiApplication::palette())
    {
        // Starts from the saved palette, so only the Window role is changed.
        QPalette dark = m_saved;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        QGuiApplication::setPalette(dark);
    }
    ~DarkDesktop() { QGuiApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST(CupertinoThemeTest, OutsideAnyThemeTheDefaultsApply)
{
    QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        Item {
            property color content: CupertinoTheme.contentColor
            property bool dark: CupertinoTheme.colorScheme.isDark
            property real bodySize: CupertinoTheme.typography.body.fontSize
            property real styleSize: CupertinoTheme.textStyle.fontSize
            property color indication: CupertinoTheme.indicationColor
        }
    )")) << scene.errors().toStdString();
    auto* root = scene.root();
    EXPECT_EQ(color(root, "content").rgba(), 0xFF000000u);
    EXPECT_FALSE(root->property("dark").toBool());
    EXPECT_EQ(root->property("bodySize").toDouble(), 17.0);
    // Without a theme the text style has no size; NaN marks that and needs isnan, since it
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(root->property("styleSize").toDouble()));
    EXPECT_EQ(color(root, "indication").rgba(), 0x1A000000u);
}

TEST(CupertinoThemeTest, ThemeWithoutSchemeFollowsTheDesktopAndProvidesLabelAndBody)
{
    // Must precede the scene: the theme has no colorScheme and takes dark or light from the
    // desktop.
    DarkDesktop dark;
    QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        CupertinoTheme {
            Item {
                objectName: "inside"
                property bool dark: CupertinoTheme.colorScheme.isDark
                property color content: CupertinoTheme.contentColor
                property real size: CupertinoTheme.textStyle.fontSize
                property real line: CupertinoTheme.textStyle.lineHeight
                property color indication: CupertinoTheme.indicationColor
            }
        }
    )")) << scene.errors().toStdString();
    auto* inside = scene.find(QStringLiteral("inside"));
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(inside->property("dark").toBool());
    EXPECT_EQ(color(inside, "content").rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(inside->property("size").toDouble(), 17.0);
    EXPECT_EQ(inside->property("line").toDouble(), 22.0);
    // the content colour outside the theme (black) at alpha 0.1
    EXPECT_EQ(color(inside, "indication").rgba(), 0x1A000000u);
}

TEST(CupertinoThemeTest, NearestProviderWinsAndFollowsChanges)
{
    QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        CupertinoTheme {
            colorScheme: CupertinoTokens.lightColorScheme()
            ContentColorProvider {
                objectName: "provider"
                color: "#ff00ff00"
                Item { objectName: "inside"; property color content: CupertinoTheme.contentColor }
            }
            Item { objectName: "beside"; property color content: CupertinoTheme.contentColor }
        }
    )")) << scene.errors().toStdString();
    auto* inside = scene.find(QStringLiteral("inside"));
    auto* beside = scene.find(QStringLiteral("beside"));
    EXPECT_EQ(color(inside, "content").rgba(), 0xFF00FF00u);
    EXPECT_EQ(color(beside, "content").rgba(), 0xFF000000u);
    // No reload follows: the binding in inside has to pick up the new colour by itself.
    scene.find(QStringLiteral("provider"))->setProperty("color", QColor::fromRgba(0xFFFF0000));
    EXPECT_EQ(color(inside, "content").rgba(), 0xFFFF0000u);
    // setParentItem changes the visual parent only, so this shows that the provider is looked up
    // along the visual tree, and looked up again after a move.
    inside->setParentItem(scene.root()); // moved out of the provider
    EXPECT_EQ(color(inside, "content").rgba(), 0xFF000000u);
}

TEST(AdaptiveThemeTest, DefaultsToMaterialAndGivesTheKitTheLightSchemeEvenOnADarkDesktop)
{
    // The dark palette makes the light result below meaningful: on a light desktop a theme that
    // follows the desktop would pass too.
    DarkDesktop dark;
    QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        AdaptiveTheme {
            Item {
                objectName: "inside"
                property int theme: AdaptiveTheme.theme
                property bool dark: CupertinoTheme.colorScheme.isDark
                property real size: CupertinoTheme.textStyle.fontSize
                property color indication: CupertinoTheme.indicationColor
            }
        }
    )")) << scene.errors().toStdString();
    auto* inside = scene.find(QStringLiteral("inside"));
    EXPECT_EQ(inside->property("theme").toInt(), AdaptiveTheme::Material3);
    EXPECT_FALSE(inside->property("dark").toBool());
    // 16 against the kit's own 17 tells which style won.
    EXPECT_EQ(inside->property("size").toDouble(), 16.0); // the controls' body style wins
    // Alpha 0 means no kit tint under the Material theme.
    EXPECT_EQ(color(inside, "indication").alpha(), 0);
}

TEST(AdaptiveThemeTest, CupertinoThemeWinsAndTheContentColourIsSharedWithTheControls)
{
    QmlTestScene scene;
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Tanvex.Presentation.Cupertino
        AdaptiveTheme {
            theme: AdaptiveTheme.Cupertino
            cupertino: CupertinoTokens.cupertinoThemeSpec(CupertinoTokens.darkColorScheme(), CupertinoTokens.shapes,
                                                          CupertinoTokens.typography)
            Label { objectName: "label"; text: "x" }
            ContentColorProvider {
                color: "#ffff8513"
                Label { objectName: "inner"; text: "y"; property color kit: CupertinoTheme.contentColor }
            }
            Item {
                objectName: "inside"
                property real size: CupertinoTheme.textStyle.fontSize
                property color indication: CupertinoTheme.indicationColor
                property color content: CupertinoTheme.contentColor
            }
        }
    )")) << scene.errors().toStdString();
    auto* inside = scene.find(QStringLiteral("inside"));
    EXPECT_EQ(inside->property("size").toDouble(), 17.0);
    EXPECT_EQ(color(inside, "indication").rgba(), 0x1A000000u);
    EXPECT_EQ(color(inside, "content").rgba(), 0xFFFFFFFFu);
    // A plain Controls label gets the white of the dark scheme without setting a colour.
    EXPECT_EQ(color(scene.find(QStringLiteral("label")), "color").rgba(), 0xFFFFFFFFu);
    auto* inner = scene.find(QStringLiteral("inner"));
    // The provider recolours both sides: the label's own color and the kit's contentColor read the
    // same value.
    EXPECT_EQ(color(inner, "color").rgba(), 0xFFFF8513u);
    EXPECT_EQ(color(inner, "kit").rgba(), 0xFFFF8513u);
}

TEST(AdaptiveThemeTest, ReadingTheThemeOutsideIsAnError)
{
    QmlTestScene scene;
    QStringList warnings;
    // Connected before load, because the warning is raised while the binding is evaluated during
    // loading.
    QObject::connect(&scene.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& e : list) {
            warnings << e.description();
        }
    });
    // Loading still succeeds: a failing binding is reported as a warning and does not stop the
    // component from being created.
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Tanvex.Presentation.Cupertino
        Item { property int theme: AdaptiveTheme.theme }
    )")) << scene.errors().toStdString();
    ASSERT_FALSE(warnings.isEmpty());
    // Joined into one text, since the message may sit in any of the warnings.
    EXPECT_TRUE(
        warnings.join(QLatin1Char('\n')).contains(QString::fromLatin1(AdaptiveThemeAttached::NotProvidedMessage)))
        << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
