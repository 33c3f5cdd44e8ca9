#pragma once

#include "app/texts/StyledText.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// Where the bubble of an accent message sits relative to its target.
namespace AccentPlacement {
Q_NAMESPACE
QML_ELEMENT
enum Value { Below, Above };
Q_ENUM_NS(Value)
} // namespace AccentPlacement

// The placement rules of the accent overlay. Positions are in pixels of the overlay (origin at
// its top-left), target sizes in dp, `density` pixels per dp. Results are whole pixels, halves
// rounded up; values that are not finite count as 0 and out-of-range ones saturate.
namespace accent {

inline constexpr double kTailGapBelowDp = 8;
inline constexpr double kTailGapAboveDp = 16;
inline constexpr double kTailWidthDp = 14;
inline constexpr double kTailSideMarginDp = 40;
inline constexpr double kBubbleBelowTailDp = 7.5;
inline constexpr double kBubbleOverTailDp = 0.5;
inline constexpr double kBubbleCornerDp = 12;
inline constexpr double kBubbleSideMarginDp = 16;
inline constexpr double kBubbleMaxWidthDp = 400;
inline constexpr int kFadeMs = 300;

[[nodiscard]] int roundPx(double v);
// The tail's top edge (unrounded).
[[nodiscard]] double tailTop(AccentPlacement::Value placement, double targetTopPx, double targetHeightDp,
                             double density);
// The tail's top-left: its left edge at the target's centre, held 40 dp from both sides.
[[nodiscard]] QPoint tailPosition(QPointF targetTopLeftPx, QSizeF targetSizeDp, double tailTopPx, double overlayWidthPx,
                                  double density);
// The bubble's width with its side margins: min(400 dp, width - 32 dp) + 32 dp on a wide window
// (smaller side above 600 dp), else the whole width.
[[nodiscard]] double bubbleOuterWidth(QSizeF overlaySizePx, double density);
// The bubble's top-left for its measured outer size.
[[nodiscard]] QPoint bubblePosition(QPointF targetTopLeftPx, QSizeF targetSizeDp, AccentPlacement::Value placement,
                                    double tailTopPx, QSizeF bubbleSizePx, double overlayWidthPx, double density);

} // namespace accent

// The rules above for QML, as the singleton `AccentGeometry` (density 1: QML works in dp).
class AccentGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double tailTop(int placement, double targetTop, double targetHeight) const;
    Q_INVOKABLE QPoint tailPosition(QPointF targetTopLeft, QSizeF targetSize, double tailTop,
                                    double overlayWidth) const;
    Q_INVOKABLE double bubbleOuterWidth(QSizeF overlaySize) const;
    Q_INVOKABLE QPoint bubblePosition(QPointF targetTopLeft, QSizeF targetSize, int placement, double tailTop,
                                      QSizeF bubbleSize, double overlayWidth) const;
    // Rich text of the affiliate description: the accents in text1 at weight 600.
    Q_INVOKABLE QString accentedHtml(const QString& text, const QString& accents) const;
};

} // namespace tanvex::app
