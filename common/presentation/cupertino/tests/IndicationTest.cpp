/*
 * Drives presses, focus and hover through an InteractionSource and reads back the alpha that a
 * CupertinoIndication derives from them. The fixture joins the two and puts a virtual clock in
 * place of real time, so tests step through the fades with advance. Expected levels are 1.0 while
 * pressed, 0.5 with focus alone and 0.0 otherwise, each settled after 300 ms.
 */
#include "common/core/coroutines/Clock.h"
#include "common/presentation/cupertino/CupertinoIndication.h"
#include "common/presentation/cupertino/InteractionSource.h"

#include <gtest/gtest.h>

using namespace tanvex::common::cupertino;

namespace {

class IndicationTest : public ::testing::Test {
protected:
    IndicationTest()
    {
        indication.setInteractionSource(&source);
        indication.setColor(QColor::fromRgba(0xFF000000));
    }
    void advance(qint64 ms) { clock->advanceBy(ms); }

    // Declared first so that the virtual clock is in place before source and indication are built
    // and outlives both.
    tanvex::common::coroutines::ScopedVirtualClock clock;
    InteractionSource source;
    CupertinoIndication indication;
};

TEST_F(IndicationTest, QuickTapFadesFullyInThenFullyOut)
{
    const int press = source.press();
    advance(50);
    source.release(press); // released within the fade-in
    EXPECT_GT(indication.alpha(), 0.0);
    advance(250);
    EXPECT_DOUBLE_EQ(indication.alpha(), 1.0); // the fade-in finished first
    // Press at 0, release at 50: alpha is full at 300 ms, partial at 450 and zero at 600, so the
    // fade-out starts only after the whole fade-in.
    advance(150);
    EXPECT_GT(indication.alpha(), 0.0);
    EXPECT_LT(indication.alpha(), 1.0);
    advance(150);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.0);
}

TEST_F(IndicationTest, TwoPressesKeepTheTintUntilBothEnd)
{
    const int a = source.press();
    const int b = source.press();
    advance(600);
    source.release(a);
    advance(600);
    EXPECT_DOUBLE_EQ(indication.alpha(), 1.0);
    source.cancel(b); // cancel ends a press like a release
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.0);
}

TEST_F(IndicationTest, FocusDuringAPressSettlesAtHalfThenFadesWhenLost)
{
    const int press = source.press();
    advance(300);
    const int focus = source.focus();
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 1.0); // focus during a press changes nothing
    source.release(press);
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.5);
    source.unfocus(focus);
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.0);
}

TEST_F(IndicationTest, AReleaseOfAnUnknownPressStillSettlesAndHoverShowsNothing)
{
    const int focus = source.focus();
    advance(300);
    // No press has this id; the focus level must survive the stray release.
    source.release(12345);
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.5);
    source.unfocus(focus);
    advance(300);
    const int hover = source.hoverEnter();
    advance(300);
    EXPECT_DOUBLE_EQ(indication.alpha(), 0.0);
    source.hoverExit(hover);
}

TEST_F(IndicationTest, PaintsTheColourScaledByAlphaAndNothingWhenTransparent)
{
    indication.setColor(QColor::fromRgba(0x1A000000)); // black at 0.1
    source.press();
    advance(300);
    EXPECT_EQ(indication.paintedColor().alpha(), 0x1A);
    indication.setColor(Qt::transparent);
    EXPECT_EQ(indication.paintedColor().alpha(), 0);
}

TEST_F(IndicationTest, DestroyedWhileAnimatingStopsCleanly)
{
    // On the heap so it can be deleted 100 ms into its fade, while the shared source and clock
    // carry on for the fixture's indication.
    auto* other = new CupertinoIndication;
    other->setInteractionSource(&source);
    source.press();
    advance(100);
    delete other;
    advance(500);
    EXPECT_DOUBLE_EQ(indication.alpha(), 1.0);
}

} // namespace
