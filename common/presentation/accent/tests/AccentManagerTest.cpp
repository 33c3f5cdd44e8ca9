/*
 * Checks the manager's single message slot, its action flow and the unit conversions of
 * AccentInfo. Tests that use a manager give it a scope of their own in place of the application
 * scope.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/accent/AccentManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::accent;
using namespace tanvex::common::coroutines;

namespace {

// The picture is always 60 x 20 pixels, and the info is marked as pixels.
AccentInfo bitmapAt(QPointF at)
{
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return AccentInfo{at, BitmapImage{image}, false};
}

TEST(AccentManagerTest, ShowReplacesAndHideClears)
{
    ScopedVirtualClock clock;
    OwnedScope scope;
    AccentManager manager(*scope);
    // Only the first two fields are given; the others keep the defaults checked below.
    manager.showMessage({bitmapAt({1, 1}), AccentMessageItem::Type::AffiliateInstructions});
    manager.showMessage({bitmapAt({2, 2}), AccentMessageItem::Type::AffiliateUnavailable});
    ASSERT_TRUE(manager.message().value().has_value());
    EXPECT_EQ(manager.message().value()->type, AccentMessageItem::Type::AffiliateUnavailable);
    EXPECT_EQ(manager.message().value()->vPlacement, AccentMessageItem::VerticalPlacement::Below);
    EXPECT_EQ(manager.message().value()->textSize, 16.0);
    EXPECT_TRUE(manager.message().value()->outSideDismissable);
    manager.hide();
    EXPECT_FALSE(manager.message().value().has_value());
}

TEST(AccentManagerTest, ActionsReachPresentCollectorsOnly)
{
    ScopedVirtualClock clock;
    OwnedScope scope;
    AccentManager manager(*scope);
    manager.sendAction(AffiliateSupport{}); // nobody listens: dropped
    int received = 0;
    scope->launch(manager.actionFlow().collect([&](AccentMessageAction) { ++received; }));
    // Lets both launched coroutines run. The action was sent before the collector was launched, so
    // the count stays at zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
    manager.sendAction(AffiliateSupport{});
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 1);
}

TEST(AccentManagerTest, PositionsAndSizesByUnit)
{
    const AccentInfo px = bitmapAt({30, 40});
    EXPECT_EQ(px.imageTopStart(2), QPointF(30, 40));
    // At density 2 a pixel size is halved, 60 x 20 to 30 x 10, while the position stays as it is.
    EXPECT_EQ(px.imageSize(2), QSizeF(30, 10));
    const AccentInfo dp{{30, 40}, ResourceImage{QStringLiteral("x"), {60, 20}}, true};
    // In dp it is the other way round: the position doubles and the size is kept.
    EXPECT_EQ(dp.imageTopStart(2), QPointF(60, 80));
    EXPECT_EQ(dp.imageSize(2), QSizeF(60, 20));
}

} // namespace
