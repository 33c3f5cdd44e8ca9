#pragma once

#include "common/presentation/animation/AnimatedNumber.h"
#include "common/presentation/component/BackHandler.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tanvex::common::presentation {

// A back handler as QML hands it on, from the view model that owns a stack to its stack host.
class BackHandlerRef {
    Q_GADGET
    QML_VALUE_TYPE(backHandlerRef)

public:
    BackHandlerRef() = default;
    explicit BackHandlerRef(std::shared_ptr<component::BackHandler> handler) : m_handler(std::move(handler)) {}

    [[nodiscard]] const std::shared_ptr<component::BackHandler>& handler() const { return m_handler; }

    friend bool operator==(const BackHandlerRef&, const BackHandlerRef&) = default;

private:
    std::shared_ptr<component::BackHandler> m_handler;
};

// How a change of a stack (bottom first, children compared by identity) moves its top: not at
// all, in one step without motion (from or to an empty stack), forward (a new top that was not in
// the old stack: a push or a replacement) or back (the old top left and the new one was below it).
enum class StackChange { None, Snap, Forward, Back };

[[nodiscard]] StackChange stackChange(const QVariantList& before, const QVariantList& after);

// The screens a stack host draws at a moment: the top at rest, or the two screens of a change.
// Rows stay while their child is drawn, so the views drawing them are kept.
class StackHostScreens : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        ChildRole = Qt::UserRole + 1,
        // The screen pushed or popped (not the one below it).
        FrontRole,
        // The screen's progress: 0 in place, towards -1 or 1 as it moves away.
        FactorRole,
        // Its stacking order: the front above the one below, 0 at rest.
        DepthRole,
        // No change runs: the screen sits in place.
        RestingRole,
    };

    struct Screen {
        QVariant child;
        bool front = false;
        double factor = 0;
        int depth = 0;
        bool resting = true;
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<Screen>& screens() const { return m_screens; }
    // The row of `child`, added at the end when it has none.
    int rowFor(const QVariant& child);
    // Removes every row but those of `kept`.
    void keepOnly(const QVariantList& kept);
    void update(int row, const Screen& screen);

private:
    std::vector<Screen> m_screens;
};

// What the stack host decides; QML only draws what it says. Shows the top of `stack` and runs every
// change of the top as a 300 ms fast-out-slow-in progress: the screen pushed (or popped) at the
// front, the one below it behind. A drag from the left edge moves the top screen away by hand;
// released past half way it goes, like the back key, to the back handler, whose chosen callback
// decides (the host's own, enabled while there is a screen to go back to, asks for `back`). When
// the stack then pops, the change finishes from where the drag left it; otherwise both screens
// settle back.
class StackHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList stack READ stack WRITE setStack NOTIFY stackChanged)
    Q_PROPERTY(tanvex::common::presentation::BackHandlerRef backHandler READ backHandler WRITE setBackHandler NOTIFY
                   backHandlerChanged)
    Q_PROPERTY(tanvex::common::presentation::StackHostScreens* screens READ screens CONSTANT)
    Q_PROPERTY(QVariant top READ top NOTIFY topChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY backEnabledChanged)

public:
    static constexpr int kDurationMs = 300;

    explicit StackHost(QObject* parent = nullptr);
    ~StackHost() override;

    [[nodiscard]] const QVariantList& stack() const { return m_stack; }
    void setStack(const QVariantList& stack);
    [[nodiscard]] BackHandlerRef backHandler() const { return m_backHandler; }
    void setBackHandler(const BackHandlerRef& handler);

    [[nodiscard]] StackHostScreens* screens() { return &m_screens; }
    [[nodiscard]] QVariant top() const { return m_top; }
    // A change runs by itself (not while a drag holds it).
    [[nodiscard]] bool running() const { return m_progress.running(); }
    [[nodiscard]] bool dragging() const { return m_dragging; }
    // A back gesture may start: there is a screen below the top and no change runs.
    [[nodiscard]] bool backEnabled() const;

    // The back gesture: started at the left edge, moved to `progress` (0..1 of the width),
    // released there. Start answers whether the gesture is taken.
    Q_INVOKABLE bool startBackGesture();
    Q_INVOKABLE void moveBackGesture(double progress);
    Q_INVOKABLE void releaseBackGesture(double progress);
    // The back key: handed to the back handler; true when some callback took it.
    Q_INVOKABLE bool backPressed();

Q_SIGNALS:
    void stackChanged();
    void backHandlerChanged();
    void topChanged();
    void runningChanged();
    void draggingChanged();
    void backEnabledChanged();
    // Asks the stack's owner to pop its top screen.
    void back();

private:
    // Starts a change with `front` and `behind` from progress `from`; a gesture drives it itself.
    void start(const QVariant& front, const QVariant& behind, bool forward, double from, bool animate);
    // Places both screens of the running change for progress `t`.
    void apply(double t);
    void rest();
    void onProgressStopped();
    bool dispatchBack();
    void syncOwnCallback();
    void setDragging(bool dragging);

    QVariantList m_stack;
    QVariant m_top;
    BackHandlerRef m_backHandler;
    std::shared_ptr<component::BackCallback> m_ownCallback;
    StackHostScreens m_screens;
    animation::AnimatedNumber m_progress;
    QVariant m_front;
    QVariant m_behind;
    bool m_forward = true;
    bool m_dragging = false;
    bool m_popRequested = false;
    bool m_starting = false;
    bool m_backEnabled = false;
};

} // namespace tanvex::common::presentation
