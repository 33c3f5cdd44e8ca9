/*
 * Paints a country's flag into a Qt Quick item, cropped to the box or as the texture of an
 * ellipse. The setters ignore an unchanged value; otherwise they store it, emit its signal and
 * call update(), which schedules a later paint(). That paint looks the flag up again from the
 * stored code, as the setter keeps only whether one was found.
 */
#include "app/ui/servers/components/FlagPicture.h"

#include "common/presentation/icons/FlagPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace tanvex::app::ui::servers {

FlagPicture::FlagPicture(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FlagPicture::setCode(const QString& code)
{
    if (code == m_code) {
        return;
    }
    m_code = code;
    // Set before the signal, because `available` notifies through codeChanged too.
    m_available = common::icons::flagPainterFromCountryCode(code).has_value();
    Q_EMIT codeChanged();
    update();
}

void FlagPicture::setClipToCircle(bool clip)
{
    if (clip == m_clipToCircle) {
        return;
    }
    m_clipToCircle = clip;
    Q_EMIT clipToCircleChanged();
    update();
}

void FlagPicture::paint(QPainter* painter)
{
    const auto flag = common::icons::flagPainterFromCountryCode(m_code);
    const QRectF box(0, 0, width(), height());
    if (!flag || box.isEmpty()) {
        return;
    }
    // Cover the box, keeping the flag's shape, centred.
    const QSizeF intrinsic = flag->intrinsicSize();
    // The larger ratio leaves no gap: a 30 x 20 flag in a 28 x 28 box gets max(0.93, 1.4) = 1.4,
    // is drawn 42 x 28 and loses 7 at each side.
    const double scale = std::max(box.width() / intrinsic.width(), box.height() / intrinsic.height());
    const QSizeF drawn = intrinsic * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!m_clipToCircle) {
        painter->setClipRect(box);
        flag->paint(*painter, target);
        painter->restore();
        return;
    }
    // A clip path has hard edges: the circle is filled with the flag as its texture instead, so
    // that its edge is smooth.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage picture(QSize(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the brush takes the picture.
        QPainter flagPainter(&picture);
        flagPainter.setRenderHint(QPainter::Antialiasing, true);
        flagPainter.scale(dpr, dpr);
        flag->paint(flagPainter, target);
    }
    QBrush texture(picture);
    // Maps device pixels back to item units: at a ratio of 2, a 56-pixel picture spans 28 units.
    texture.setTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
    painter->setPen(Qt::NoPen);
    painter->setBrush(texture);
    painter->drawEllipse(box);
    painter->restore();
}

} // namespace tanvex::app::ui::servers
