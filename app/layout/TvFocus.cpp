/*
 * Gives a Qt Quick item focus handling for a TV remote control; off a TV, or on an owner that is
 * no item, it does no focus work. The object follows its item's window, where it filters key
 * events into confirm signals and directed focus moves, and watches the focus item to scroll
 * enclosing Flickables after a delay. Initial focus waits until the item is placed and the nearest
 * ancestor with a tvFocusBlocked property does not block it. The delayed scroll runs in m_scope,
 * which ends with the object.
 */
#include "app/layout/TvFocus.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/utils/Platform.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QQuickWindow>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTvFocus, "tanvex.layout.tvfocus")

namespace tanvex::app {

namespace {

// The platform identity can throw; the device then counts as no TV, and the item works without
// this handling.
bool readIsTv()
{
    try {
        return common::utils::identity().isTv();
    } catch (const std::exception& e) {
        qCWarning(lcTvFocus) << e.what();
        return false;
    }
}

bool isConfirmKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The scroll position that shows [start, end) in a view of `extent` at `position`, kept within
// the content (from `origin`, `length` long).
double scrolledTo(double position, double extent, double start, double end, double origin, double length)
{
    double next = position;
    // A range longer than the view is aligned at its start. With a view of 100 at position 50, the
    // range 20 to 60 gives 20, and 120 to 180 gives 80, which just shows its end.
    if (end - start > extent || start < position) {
        next = start;
    } else if (end > position + extent) {
        next = end - extent;
    }
    // The inner max keeps the upper bound from falling below origin, which std::clamp requires.
    // Content of 80 in a view of 100 would give -20; with the max, the position stays at origin.
    return std::clamp(next, origin, std::max(origin, origin + length - extent));
}

} // namespace

TvFocusAttached::TvFocusAttached(QObject* owner)
    : QObject(owner), m_item(qobject_cast<QQuickItem*>(owner)), m_isTv(readIsTv())
{
    if (!m_item || !m_isTv) {
        return;
    }
    connect(m_item, &QQuickItem::windowChanged, this, [this](QQuickWindow*) { attachWindow(); });
    connect(m_item, &QQuickItem::parentChanged, this, &TvFocusAttached::readBlocked);
    attachWindow();
}

TvFocusAttached::~TvFocusAttached()
{
    // The delayed scroll captures this, so it must be cancelled before the object goes.
    m_scope->cancel();
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void TvFocusAttached::attachWindow()
{
    QQuickWindow* window = m_item ? m_item->window() : nullptr;
    if (window == m_window) {
        return;
    }
    if (m_window) {
        // Without this, keys and focus changes of the window the item has left would still arrive
        // here.
        m_window->removeEventFilter(this);
        disconnect(m_focusConnection);
    }
    m_window = window;
    if (!m_window) {
        return;
    }
    // A filter on the window sees a key before the focused item does, so it can take the key away
    // from it.
    m_window->installEventFilter(this);
    m_focusConnection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
                                &TvFocusAttached::onFocusItemChanged);
    // Placed once the parent has laid it out: after the events now waiting.
    QMetaObject::invokeMethod(this, &TvFocusAttached::placed, Qt::QueuedConnection);
}

void TvFocusAttached::placed()
{
    // A placement is queued for each window the item enters, but only the first counts: moving to
    // another window does not take the focus again.
    if (m_placed) {
        return;
    }
    m_placed = true;
    readBlocked();
    requestInitialFocus();
}

// The nearest ancestor that declares tvFocusBlocked decides, even if one further up says
// otherwise; with no such ancestor the item is not blocked. Runs again when the item's parent
// changes or the property notifies.
void TvFocusAttached::readBlocked()
{
    QObject* source = nullptr;
    int index = -1;
    for (QQuickItem* p = m_item ? m_item->parentItem() : nullptr; p; p = p->parentItem()) {
        index = p->metaObject()->indexOfProperty("tvFocusBlocked");
        if (index >= 0) {
            source = p;
            break;
        }
    }
    // Reconnects only when the deciding ancestor changes; connecting on each run would pile up
    // duplicate notifications.
    if (source != m_blockSource) {
        if (m_blockSource) {
            disconnect(m_blockSource, nullptr, this, nullptr);
        }
        m_blockSource = source;
        if (source) {
            const QMetaProperty property = source->metaObject()->property(index);
            if (property.hasNotifySignal()) {
                // The property is known by name only at run time, so signal and slot are joined by
                // index. readBlocked() must remain a slot with this exact signature, or the lookup
                // gives -1.
                const int slot = metaObject()->indexOfSlot("readBlocked()");
                QMetaObject::connect(source, property.notifySignalIndex(), this, slot);
            }
        }
    }
    const bool blocked = source && source->property("tvFocusBlocked").toBool();
    if (blocked != m_blocked) {
        m_blocked = blocked;
        Q_EMIT blockedChanged();
        // Takes the focus that was held back while blocked. When the item has just become blocked,
        // the check inside makes this do nothing.
        requestInitialFocus();
    }
}

void TvFocusAttached::requestInitialFocus()
{
    // These conditions can come true in any order, so placed(), readBlocked() and
    // setTvInitialFocus() all call this, and the last one to be met gives the focus.
    if (m_isTv && m_initialFocus && m_placed && !m_blocked && m_item) {
        m_item->forceActiveFocus();
    }
}

void TvFocusAttached::setTvInitialFocus(bool on)
{
    if (on != m_initialFocus) {
        m_initialFocus = on;
        Q_EMIT changed();
        requestInitialFocus();
    }
}

void TvFocusAttached::setTvFocusOrder(bool on)
{
    if (on != m_focusOrder) {
        m_focusOrder = on;
        Q_EMIT changed();
    }
}

void TvFocusAttached::setUp(QQuickItem* item)
{
    if (item != m_up) {
        m_up = item;
        Q_EMIT changed();
    }
}

void TvFocusAttached::setDown(QQuickItem* item)
{
    if (item != m_down) {
        m_down = item;
        Q_EMIT changed();
    }
}

void TvFocusAttached::setLeft(QQuickItem* item)
{
    if (item != m_left) {
        m_left = item;
        Q_EMIT changed();
    }
}

void TvFocusAttached::setRight(QQuickItem* item)
{
    if (item != m_right) {
        m_right = item;
        Q_EMIT changed();
    }
}

void TvFocusAttached::setTvBringIntoViewOnFocus(bool on)
{
    if (on != m_bringIntoView) {
        m_bringIntoView = on;
        Q_EMIT changed();
        // The focus may already be inside when this is switched on, and no focus signal would
        // follow, so the state is checked now.
        onFocusItemChanged();
    }
}

void TvFocusAttached::setTvOnConfirm(bool on)
{
    if (on != m_confirm) {
        m_confirm = on;
        Q_EMIT changed();
    }
}

bool TvFocusAttached::hasFocusInside() const
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    return m_item && focused && (focused == m_item || m_item->isAncestorOf(focused));
}

bool TvFocusAttached::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event go on to the window as usual.
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return false;
    }
    if (!m_isTv || !hasFocusInside()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_confirm && isConfirmKey(key->key())) {
        // Confirms on the real release only. Holding the key sends repeated presses, and possibly
        // repeated releases, but gives one signal. The presses are consumed as well, so the
        // focused item does not act on the same key.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            Q_EMIT confirmed();
        }
        key->accept();
        return true;
    }
    // Arrows act on the press, so a held key keeps moving. An arrow without a usable target is not
    // consumed.
    if (m_focusOrder && event->type() == QEvent::KeyPress && handleArrow(key->key())) {
        key->accept();
        return true;
    }
    return false;
}

bool TvFocusAttached::handleArrow(int key)
{
    QQuickItem* target = nullptr;
    switch (key) {
    case Qt::Key_Up: target = m_up; break;
    case Qt::Key_Down: target = m_down; break;
    case Qt::Key_Left: target = m_left; break;
    case Qt::Key_Right: target = m_right; break;
    default: return false;
    }
    if (!target) {
        return false; // the usual focus search moves it
    }
    // A target outside a window, hidden or disabled is passed over, and the key goes on to the
    // usual focus search.
    if (!target->window() || !target->isVisible() || !target->isEnabled()) {
        qCInfo(lcTvFocus) << "the item for this direction cannot take the focus";
        return false;
    }
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void TvFocusAttached::onFocusItemChanged()
{
    if (!m_bringIntoView || !m_isTv) {
        return;
    }
    const bool has = hasFocusInside();
    // The signal also comes when the focus moves between children; only entering or leaving the
    // item matters here.
    if (has == m_hadFocus) {
        return;
    }
    m_hadFocus = has;
    // Leaving before the delay is over drops the pending scroll, so passing quickly over items
    // does not move the view.
    m_bringJob.cancel();
    if (has) {
        m_bringJob = m_scope->launch([this]() -> common::coroutines::Task<void> {
            co_await common::coroutines::delay(BringIntoViewDelayMs);
            bringIntoView();
        });
    }
}

void TvFocusAttached::bringIntoView()
{
    if (!m_item) {
        return;
    }
    // Goes on past the first Flickable, from the inside out, because an inner view can itself lie
    // outside the visible part of an outer one.
    for (QQuickItem* p = m_item->parentItem(); p; p = p->parentItem()) {
        // The test is by class name and includes derived types such as ListView.
        if (!p->inherits("QQuickFlickable")) {
            continue;
        }
        auto* content = p->property("contentItem").value<QQuickItem*>();
        if (!content) {
            continue;
        }
        // Taken in the content item's coordinates, the ones contentX and contentY use, so the
        // current scroll position does not shift the bounds.
        const QRectF bounds = m_item->mapRectToItem(content, QRectF(0, 0, m_item->width(), m_item->height()));
        p->setProperty("contentY", scrolledTo(p->property("contentY").toDouble(), p->height(), bounds.top(),
                                              bounds.bottom(), p->property("originY").toDouble(),
                                              p->property("contentHeight").toDouble()));
        p->setProperty("contentX", scrolledTo(p->property("contentX").toDouble(), p->width(), bounds.left(),
                                              bounds.right(), p->property("originX").toDouble(),
                                              p->property("contentWidth").toDouble()));
    }
}

} // namespace tanvex::app
