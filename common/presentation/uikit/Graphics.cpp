#include "common/presentation/uikit/Graphics.h"

#include <QQuickWindow>

namespace tanvex::common::uikit {

QColor hazeColor(const QColor& color, double alpha)
{
    QColor c = color;
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

double Graphics::orZero(const QVariant& value)
{
    bool ok = false;
    const double v = value.isValid() && !value.isNull() ? value.toDouble(&ok) : 0.0;
    return ok ? v : 0.0;
}

DensityAttached::DensityAttached(QObject* owner) : QObject(owner), m_item(qobject_cast<QQuickItem*>(owner))
{
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, [this] {
            watchWindow();
            Q_EMIT changed();
        });
        watchWindow();
    }
}

void DensityAttached::watchWindow()
{
    disconnect(m_width);
    disconnect(m_height);
    disconnect(m_screen);
    QQuickWindow* w = m_item ? m_item->window() : nullptr;
    if (w) {
        m_width = connect(w, &QWindow::widthChanged, this, &DensityAttached::changed);
        m_height = connect(w, &QWindow::heightChanged, this, &DensityAttached::changed);
        m_screen = connect(w, &QWindow::screenChanged, this, &DensityAttached::changed);
    }
}

double DensityAttached::density() const
{
    QQuickWindow* w = m_item ? m_item->window() : nullptr;
    return w ? w->effectiveDevicePixelRatio() : 1.0;
}

QSizeF DensityAttached::screenSize() const
{
    QQuickWindow* w = m_item ? m_item->window() : nullptr;
    return w ? QSizeF(w->size()) : QSizeF();
}

} // namespace tanvex::common::uikit
