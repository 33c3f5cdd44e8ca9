/*
 * Carries an anchor item's visible rectangle up to the pop-over host that encloses it, and turns
 * such a rectangle into a panel position. Marking an item hooks the frame signals of its window;
 * on each signal the item is measured, the nearest host among its ancestors is looked up, and the
 * bounds go there if they differ from the last ones sent. The host stores them and notifies QML.
 */
#include "app/widgets/pop_over/PopOverScope.h"

#include <QQuickWindow>

#include <cmath>

namespace tanvex::app {

namespace {

// Ties go towards positive infinity: -10.5 gives -10, where std::round would give -11.
double halfUp(double v)
{
    return std::floor(v + 0.5);
}

} // namespace

QPointF popOverPlacement(AnchoringAngle angle, const QRectF& anchor, QSizeF size)
{
    const double left = halfUp(anchor.left());
    const double top = halfUp(anchor.top());
    const double right = halfUp(anchor.right());
    const double bottom = halfUp(anchor.bottom());
    switch (angle) {
    case AnchoringAngle::TopLeft: return {left, top - size.height()};
    case AnchoringAngle::TopRight: return {right - size.width(), top - size.height()};
    case AnchoringAngle::BottomLeft: return {left, bottom};
    case AnchoringAngle::BottomRight: return {right - size.width(), bottom};
    }
    return {left, bottom};
}

QRectF visibleWindowBounds(const QQuickItem* item)
{
    if (!item || !item->window()) {
        return {};
    }
    QRectF bounds = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip()) {
            bounds &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
        }
    }
    bounds &= QRectF(QPointF(0, 0), item->window()->size());
    // Catches an item with no width or height of its own as well as one that was cut away, so both
    // give the same all-zero rectangle.
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        return {};
    }
    return bounds;
}

void PopOverHost::onAnchorPlaced(const QRectF& bounds)
{
    if (bounds != m_anchorBounds) {
        m_anchorBounds = bounds;
        Q_EMIT anchorBoundsChanged();
    }
}

PopOverScopeAttached::PopOverScopeAttached(QObject* owner) : QObject(owner), m_item(qobject_cast<QQuickItem*>(owner))
{
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, [this](QQuickWindow*) { watchWindow(); });
    }
}

void PopOverScopeAttached::setPopoverAnchor(bool on)
{
    if (on == m_on) {
        return;
    }
    m_on = on;
    Q_EMIT popoverAnchorChanged();
    watchWindow();
}

void PopOverScopeAttached::watchWindow()
{
    QQuickWindow* window = m_on && m_item ? m_item->window() : nullptr;
    // Keeps the existing connections when nothing changed; connecting again would run report()
    // twice per signal.
    if (window == m_window) {
        return;
    }
    disconnect(m_frames);
    disconnect(m_syncs);
    m_window = window;
    if (m_window) {
        // After each frame's animations and layout, before it is drawn.
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &PopOverScopeAttached::report);
        m_syncs = connect(m_window, &QQuickWindow::beforeSynchronizing, this, &PopOverScopeAttached::report,
                          Qt::DirectConnection);
        // Asks for a frame, since an idle window draws none and the first report would wait.
        m_window->update();
    }
}

void PopOverScopeAttached::report()
{
    if (!m_on || !m_item) {
        return;
    }
    PopOverHost* host = nullptr;
    for (QQuickItem* p = m_item->parentItem(); p && !host; p = p->parentItem()) {
        host = qobject_cast<PopOverHost*>(p);
    }
    if (!host) {
        return;
    }
    const QRectF bounds = visibleWindowBounds(m_item);
    // `m_reported` starts with a negative size, which visibleWindowBounds never returns, so the
    // first report passes even when it is empty.
    if (bounds != m_reported) {
        m_reported = bounds;
        host->onAnchorPlaced(bounds);
    }
}

} // namespace tanvex::app
