#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tanvex::app {

// Which corner of its anchor a pop-over attaches to: Top* above the anchor, Bottom* below it;
// *Left aligns the left edges, *Right the right edges.
namespace AnchoringAngleNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AnchoringAngle)
enum class AnchoringAngle { TopLeft, TopRight, BottomLeft, BottomRight };
Q_ENUM_NS(AnchoringAngle)
} // namespace AnchoringAngleNs
using AnchoringAngleNs::AnchoringAngle;

// Where a panel `size` large goes for an anchor (window pixels, used as the container's): the
// anchor's edges rounded half up, then the corner of `angle`. No clamping, no gap.
[[nodiscard]] QPointF popOverPlacement(AnchoringAngle angle, const QRectF& anchor, QSizeF size);

// The bounds of `item` in its window as drawn: its box cut by every clipping ancestor and by the
// window; the empty (all-zero) rectangle when nothing of it is left.
[[nodiscard]] QRectF visibleWindowBounds(const QQuickItem* item);

// The root of a PopOverContainer: it keeps the anchor's last reported bounds and places the
// panel against them.
class PopOverHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF anchorBounds READ anchorBounds NOTIFY anchorBoundsChanged)

public:
    explicit PopOverHost(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

    [[nodiscard]] QRectF anchorBounds() const { return m_anchorBounds; }
    // Every report replaces the bounds.
    void onAnchorPlaced(const QRectF& bounds);

    Q_INVOKABLE QPointF placement(int angle, const QRectF& anchor, QSizeF size) const
    {
        return popOverPlacement(static_cast<AnchoringAngle>(angle), anchor, size);
    }

Q_SIGNALS:
    void anchorBoundsChanged();

private:
    QRectF m_anchorBounds;
};

// Marks the anchor of the enclosing PopOverContainer: `PopOverScope.popoverAnchor: true`. After
// every frame in which the item may have moved, its visible window bounds go to the container.
class PopOverScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool popoverAnchor READ popoverAnchor WRITE setPopoverAnchor NOTIFY popoverAnchorChanged)

public:
    explicit PopOverScopeAttached(QObject* owner);

    [[nodiscard]] bool popoverAnchor() const { return m_on; }
    void setPopoverAnchor(bool on);
    // Measures and reports now.
    Q_INVOKABLE void report();

Q_SIGNALS:
    void popoverAnchorChanged();

private:
    void watchWindow();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_syncs;
    bool m_on = false;
    QRectF m_reported{-1, -1, -1, -1};
};

class PopOverScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(tanvex::app::PopOverScopeAttached)

public:
    static PopOverScopeAttached* qmlAttachedProperties(QObject* owner) { return new PopOverScopeAttached(owner); }
};

} // namespace tanvex::app
