#pragma once

#include "common/core/coroutines/CoroutineScope.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tanvex::app {

// The TV layouts' focus handling, attached to any item; it acts only when the app identity is a
// TV (isTv) and leaves the item alone otherwise:
//   PrimaryButton { TvFocus.tvInitialFocus: true }
//   Item { TvFocus.tvFocusOrder: true; TvFocus.down: signIn; TvFocus.right: tabs }
//   TextField { TvFocus.tvBringIntoViewOnFocus: true }
//   Item { TvFocus.tvOnConfirm: enabled; TvFocus.onConfirmed: vm.submit() }
//
// - tvInitialFocus: the item takes the focus once it has been placed in a window, unless a pop-up
//   covers the screen (the nearest ancestor's `tvFocusBlocked`, PopUpCoveredStack's); when the
//   covering pop-up goes, it takes the focus again.
// - tvFocusOrder: while the item or one inside it has the focus, an arrow key's press moves the
//   focus to the item named for that direction and is consumed; without one (or when that item
//   cannot take the focus) the key goes on. Releases are never consumed.
// - tvBringIntoViewOnFocus: 80 ms after the item or one inside it gains the focus, the
//   Flickables around it scroll it into view; losing the focus within 80 ms scrolls nothing.
// - tvOnConfirm: the D-pad's Select, Return and the keypad's Enter are consumed while the item
//   has the focus; confirmed() comes on the release (never on auto-repeated ones).
// The key handling sees the keys before the focused item and its ancestors do.
class TvFocusAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isTv READ isTv CONSTANT)
    Q_PROPERTY(bool tvInitialFocus READ tvInitialFocus WRITE setTvInitialFocus NOTIFY changed)
    Q_PROPERTY(bool tvFocusOrder READ tvFocusOrder WRITE setTvFocusOrder NOTIFY changed)
    Q_PROPERTY(QQuickItem* up READ up WRITE setUp NOTIFY changed)
    Q_PROPERTY(QQuickItem* down READ down WRITE setDown NOTIFY changed)
    Q_PROPERTY(QQuickItem* left READ left WRITE setLeft NOTIFY changed)
    Q_PROPERTY(QQuickItem* right READ right WRITE setRight NOTIFY changed)
    Q_PROPERTY(bool tvBringIntoViewOnFocus READ tvBringIntoViewOnFocus WRITE setTvBringIntoViewOnFocus NOTIFY changed)
    Q_PROPERTY(bool tvOnConfirm READ tvOnConfirm WRITE setTvOnConfirm NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY blockedChanged)

public:
    static constexpr qint64 BringIntoViewDelayMs = 80;

    explicit TvFocusAttached(QObject* owner);
    ~TvFocusAttached() override;

    [[nodiscard]] bool isTv() const { return m_isTv; }
    [[nodiscard]] bool tvInitialFocus() const { return m_initialFocus; }
    void setTvInitialFocus(bool on);
    [[nodiscard]] bool tvFocusOrder() const { return m_focusOrder; }
    void setTvFocusOrder(bool on);
    [[nodiscard]] QQuickItem* up() const { return m_up; }
    void setUp(QQuickItem* item);
    [[nodiscard]] QQuickItem* down() const { return m_down; }
    void setDown(QQuickItem* item);
    [[nodiscard]] QQuickItem* left() const { return m_left; }
    void setLeft(QQuickItem* item);
    [[nodiscard]] QQuickItem* right() const { return m_right; }
    void setRight(QQuickItem* item);
    [[nodiscard]] bool tvBringIntoViewOnFocus() const { return m_bringIntoView; }
    void setTvBringIntoViewOnFocus(bool on);
    [[nodiscard]] bool tvOnConfirm() const { return m_confirm; }
    void setTvOnConfirm(bool on);
    // Whether a pop-up covers the screen this item is on (false outside a PopUpCoveredStack).
    [[nodiscard]] bool blocked() const { return m_blocked; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void changed();
    void blockedChanged();
    void confirmed();

private Q_SLOTS:
    void readBlocked();

private:
    void attachWindow();
    void placed();
    void requestInitialFocus();
    void onFocusItemChanged();
    void bringIntoView();
    [[nodiscard]] bool hasFocusInside() const;
    [[nodiscard]] bool handleArrow(int key);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_blockSource;
    bool m_isTv = false;
    bool m_initialFocus = false;
    bool m_focusOrder = false;
    bool m_bringIntoView = false;
    bool m_confirm = false;
    bool m_placed = false;
    bool m_blocked = false;
    bool m_hadFocus = false;
    QPointer<QQuickItem> m_up;
    QPointer<QQuickItem> m_down;
    QPointer<QQuickItem> m_left;
    QPointer<QQuickItem> m_right;
    QMetaObject::Connection m_focusConnection;
    common::coroutines::OwnedScope m_scope;
    common::coroutines::Job m_bringJob;
};

class TvFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(tanvex::app::TvFocusAttached)

public:
    static TvFocusAttached* qmlAttachedProperties(QObject* owner) { return new TvFocusAttached(owner); }
};

} // namespace tanvex::app
