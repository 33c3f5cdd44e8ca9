#pragma once

#include "common/presentation/uikit/BrushContainer.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <optional>

namespace tanvex::common::uikit {

// Pixels per dp and the text scale of a window.
struct Density {
    double density = 1.0;
    double fontScale = 1.0;
};

// What a background configuration block sets: fill, border, alphas and radii, for an element of
// `sizePx`. Its conversions are those of the density it was made with.
class BackGroundScope {
public:
    BackGroundScope(Density density, QSizeF sizePx)
        : m_density(density),
          circleRadius(std::isnan(sizePx.width()) || std::isnan(sizePx.height())
                           ? std::nan("")
                           : std::min(sizePx.width(), sizePx.height()) / 2.0 / density.density),
          m_size(sizePx)
    {
    }

    [[nodiscard]] double density() const { return m_density.density; }
    [[nodiscard]] double fontScale() const { return m_density.fontScale; }
    [[nodiscard]] double dpToPx(double dp) const { return dp * density(); }
    [[nodiscard]] double spToPx(double sp) const { return sp * fontScale() * density(); }
    [[nodiscard]] int roundDpToPx(double dp) const { return static_cast<int>(std::lround(dpToPx(dp))); }
    [[nodiscard]] int roundSpToPx(double sp) const { return static_cast<int>(std::lround(spToPx(sp))); }
    [[nodiscard]] double pxToDp(double px) const { return px / density(); }
    [[nodiscard]] double pxToSp(double px) const { return px / density() / fontScale(); }
    [[nodiscard]] double spToDp(double sp) const { return sp * fontScale(); }
    [[nodiscard]] double dpToSp(double dp) const { return dp / fontScale(); }
    [[nodiscard]] QRectF toRect(QRectF dp) const { return {dp.topLeft() * density(), dp.size() * density()}; }
    [[nodiscard]] QSizeF toSize(QSizeF dp) const { return dp * density(); }
    [[nodiscard]] QSizeF toDpSize(QSizeF px) const { return px / density(); }
    [[nodiscard]] QSizeF size() const { return m_size; }

    void setFillColor(const QColor& color) { fillBrush = BrushContainer::wrapped(color); }
    void setBorderColor(const QColor& color) { borderBrush = BrushContainer::wrapped(color); }

    std::optional<BrushContainer> fillBrush;
    float fillAlpha = 1.0F;
    double cornerRadius = 0.0; // dp
    std::optional<BrushContainer> borderBrush;
    // Dashes of the outline (lengths in stroke widths, as QPen takes them); none draws it solid.
    std::optional<QList<qreal>> borderPathEffect;
    double borderWidth = 1.0; // dp
    float borderAlpha = 1.0F;

private:
    Density m_density;

public:
    double circleRadius; // dp: half the smaller side

private:
    QSizeF m_size;
};

} // namespace tanvex::common::uikit
