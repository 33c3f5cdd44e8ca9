/*
 * Paints a blurred shape into an offscreen image at device resolution and draws that image over
 * the item. paint() insets the item by margin() to find the caster, shifts it down, runs boxBlur
 * three times, which comes close to a Gaussian blur, and applies the colour's alpha last. Geometry
 * is in item units up to the blur, which counts in pixels.
 */
#include "common/presentation/cupertino/ShadowRect.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace tanvex::common::cupertino {

namespace {

// One horizontal and one vertical box blur of the alpha channel.
void boxBlur(QImage& img, int r)
{
    if (r <= 0) {
        return;
    }
    const int w = img.width();
    const int h = img.height();
    // Holds the unblurred alphas of the current row or column: the window still needs the old
    // values of pixels already overwritten.
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto px = [&](int i) -> QRgb& {
                return reinterpret_cast<QRgb*>(img.scanLine(horizontal ? l : i))[horizontal ? i : l];
            };
            for (int i = 0; i < n; ++i) {
                line[static_cast<std::size_t>(i)] = qAlpha(px(i));
            }
            // The window around pixel 0. Positions outside the image count as 0, here and while
            // sliding.
            int sum = 0;
            for (int i = -r; i <= r; ++i) {
                sum += (i >= 0 && i < n) ? line[static_cast<std::size_t>(i)] : 0;
            }
            for (int i = 0; i < n; ++i) {
                const QRgb c = px(i);
                // The divisor is the full window even at the borders. With r = 1, the alphas 0 0
                // 255 0 0 become 0 85 85 85 0.
                const int a = sum / (2 * r + 1);
                px(i) = qRgba(qRed(c), qGreen(c), qBlue(c), a);
                // Sliding the window drops one value and adds one, so the cost per pixel does not
                // grow with r.
                const int out = i - r;
                const int in = i + r + 1;
                sum -= (out >= 0 && out < n) ? line[static_cast<std::size_t>(out)] : 0;
                sum += (in >= 0 && in < n) ? line[static_cast<std::size_t>(in)] : 0;
            }
        }
    };
    pass(true);
    pass(false);
}

} // namespace

ShadowRect::ShadowRect(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShadowRect::setRadius(double r)
{
    m_radius = r;
    Q_EMIT changed();
    update();
}

void ShadowRect::setElevation(double e)
{
    // A negative elevation becomes 0, which keeps margin() from going negative.
    m_elevation = std::max(0.0, e);
    Q_EMIT changed();
    update();
}

void ShadowRect::setColor(const QColor& c)
{
    m_color = c;
    Q_EMIT changed();
    update();
}

void ShadowRect::paint(QPainter* painter)
{
    const double m = margin();
    // A 36 x 36 item with elevation 4 has a margin of 8 and so a 20 x 20 caster. Nothing is drawn
    // when the margins use up the item.
    const QSizeF caster(width() - 2 * m, height() - 2 * m);
    if (caster.width() <= 0 || caster.height() <= 0 || m_elevation <= 0) {
        return;
    }
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage img((size() * dpr).toSize(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The scope ends this painter before boxBlur writes to the pixels directly.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        // Opaque here, because the colour's own alpha is applied once, as painter opacity, at the
        // end.
        p.setBrush(QColor(m_color.red(), m_color.green(), m_color.blue(), 255));
        p.drawRoundedRect(QRectF(QPointF(m, m + m_elevation / 2.0), caster), m_radius, m_radius);
    }
    // Elevation 4 at a pixel ratio of 2 gives a radius of 4 pixels. Three blurs spread it by 12
    // pixels, or 6 units; with the downward shift of 2 that just fills the margin of 8.
    const int blur = static_cast<int>(std::lround(m_elevation * dpr / 2.0));
    for (int i = 0; i < 3; ++i) {
        boxBlur(img, blur);
    }
    painter->setOpacity(m_color.alphaF());
    painter->drawImage(boundingRect(), img);
}

} // namespace tanvex::common::cupertino
