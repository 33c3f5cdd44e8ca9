#include "app/ui/auth/RegionFlag.h"

#include "common/presentation/icons/FlagPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace tanvex::app::ui::auth {

RegionFlag::RegionFlag(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RegionFlag::setCountryCode(const QString& code)
{
    if (code == m_code) {
        return;
    }
    m_code = code;
    Q_EMIT countryCodeChanged();
    update();
}

bool RegionFlag::available() const
{
    return common::icons::flagPainterFromCountryCode(m_code).has_value();
}

void RegionFlag::paint(QPainter* painter)
{
    const auto flag = common::icons::flagPainterFromCountryCode(m_code);
    if (!flag || width() <= 0 || height() <= 0) {
        return;
    }
    // Cover the box, keeping the flag's shape, from the top start corner.
    const QSizeF natural = flag->intrinsicSize();
    const double scale = std::max(width() / natural.width(), height() / natural.height());
    const QRectF target(0, 0, natural.width() * scale, natural.height() * scale);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(circle);
    flag->paint(*painter, target);
}

} // namespace tanvex::app::ui::auth
