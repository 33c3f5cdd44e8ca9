#include "common/core/coroutines/Clock.h"
#include "common/presentation/testing/QmlTestScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_CupertinoPlugin)
Q_IMPORT_QML_PLUGIN(Tanvex_Presentation_UikitPlugin)

using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::common::presentation::testing::QmlTestScene;

namespace {

// A 101 x 50 stand-in screen with the host's `scrim`; `place(name, arg...)` calls the animator piece.
const char* const Scene = R"(import QtQuick
    import Tanvex.Presentation.Navigation
    Item {
        Item { id: screen; objectName: "screen"; width: 101; height: 50; property real scrim: 0 }
        function reset() { screen.x = 0; screen.y = 0; screen.scrim = 0; screen.opacity = 1 }
        function piece(name, value) { reset(); StackAnimators[name](screen, value) }
        function animate(animator, factor) { reset(); animator(screen, factor, true) }
        function slide(vertical, maxFactor, factor) {
            animate(StackAnimators.slide(vertical ? Qt.Vertical : Qt.Horizontal, maxFactor), factor)
        }
        function defaultAt(factor) { animate(StackAnimators.defaultStackAnimator(), factor) }
        function twoDefaultsDiffer() {
            return StackAnimators.defaultStackAnimator() !== StackAnimators.defaultStackAnimator()
        }
        FadeVeil { objectName: "veil"; factor: 0 }
    })";

class StackAnimatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scene.load(Scene)) << scene.errors().toStdString();
        screen = scene.find("screen");
    }
    void call(const char* method, QVariant a, QVariant b = {}, QVariant c = {})
    {
        QList<QVariant> args{a};
        if (b.isValid()) {
            args.push_back(b);
        }
        if (c.isValid()) {
            args.push_back(c);
        }
        bool ok = false;
        switch (args.size()) {
        case 1:
            ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0]));
            break;
        case 2:
            ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]));
            break;
        default:
            ok = QMetaObject::invokeMethod(scene.root(), method, Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]),
                                           Q_ARG(QVariant, args[2]));
        }
        ASSERT_TRUE(ok) << method;
    }
    double scrim() const { return screen->property("scrim").toDouble(); }

    QmlTestScene scene{{200, 100}};
    QQuickItem* screen = nullptr;
};

struct PieceCase {
    const char* name;
    const char* piece;
    double value;
    double x;
    double y;
    double scrim;
};

class StackAnimatorPieceTest : public StackAnimatorsTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(StackAnimatorPieceTest, PlacesTheScreen)
{
    const PieceCase& c = GetParam();
    call("piece", QString::fromLatin1(c.piece), c.value);
    EXPECT_EQ(screen->x(), c.x);
    EXPECT_EQ(screen->y(), c.y);
    EXPECT_DOUBLE_EQ(scrim(), c.scrim);
}

INSTANTIATE_TEST_SUITE_P(Pieces, StackAnimatorPieceTest,
                         ::testing::Values(PieceCase{"OffsetZeroStays", "offsetXFactor", 0, 0, 0, 0},
                                           PieceCase{"OffsetTruncatesRight", "offsetXFactor", 0.5, 50, 0, 0},
                                           PieceCase{"OffsetTruncatesLeft", "offsetXFactor", -0.5, -50, 0, 0},
                                           PieceCase{"OffsetFullWidthLeft", "offsetXFactor", -1, -101, 0, 0},
                                           PieceCase{"OffsetVertical", "offsetYFactor", 0.5, 0, 25, 0},
                                           PieceCase{"FadeRestingHasNoVeil", "fade", 1, 0, 0, 0},
                                           PieceCase{"FadeHiddenIsHalfDark", "fade", 0, 0, 0, 0.5},
                                           PieceCase{"GestureRevealStart", "slideEnter", 0, -50, 0, 0.5},
                                           PieceCase{"GestureRevealEnd", "slideEnter", 1, 0, 0, 0},
                                           PieceCase{"GestureRemoveEnd", "slideExit", 1, 101, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackAnimatorsTest, SlideMovesAlongItsOrientationOnly)
{
    call("slide", true, 0.3, -1.0);
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(screen->y(), -15);
    call("slide", false, 1.0, 0.5);
    EXPECT_EQ(screen->x(), 50);
    EXPECT_EQ(screen->y(), 0);
}

TEST_F(StackAnimatorsTest, TheDefaultAnimatorSlidesThreeTenthsAndFadesOut)
{
    call("defaultAt", 0.5);
    EXPECT_EQ(screen->x(), 15); // 101 x 0.15 truncated
    EXPECT_DOUBLE_EQ(screen->opacity(), 0.5);
    call("defaultAt", -1.0);
    EXPECT_EQ(screen->x(), -30);
    EXPECT_DOUBLE_EQ(screen->opacity(), 0);
    QVariant differ;
    ASSERT_TRUE(QMetaObject::invokeMethod(scene.root(), "twoDefaultsDiffer", Q_RETURN_ARG(QVariant, differ)));
    EXPECT_TRUE(differ.toBool());
}

TEST_F(StackAnimatorsTest, TheVeilIsHalfDarkAtZero)
{
    EXPECT_DOUBLE_EQ(scene.find("veil")->opacity(), 0.5);
    scene.find("veil")->setProperty("factor", 1.0);
    EXPECT_DOUBLE_EQ(scene.find("veil")->opacity(), 0);
}

} // namespace
