/*
 * Turns each new stack of screens into a transition between two of them, driven by one progress
 * value from 0 to 1. setStack classifies the change, start puts the front and the behind screen
 * into the list model, apply places them for the current progress, and rest leaves just the top. A
 * back drag takes the same path, but the caller sets the progress until the release either pops
 * the top or lets both screens settle back. m_front and m_behind name the moving pair, and rest
 * clears them.
 */
#include "common/presentation/stackhost/StackHost.h"

#include "common/presentation/animation/CubicBezierEasing.h"

#include <algorithm>

namespace tanvex::common::presentation {

// Only a changed top counts as a move. [A, B, C] to [A] is Back, because A was there before and C
// is gone. [A, B] to [A, C] is Forward, and so is [A, B] to [B, A], since B is still in the stack.
// [A, B, C] to [A, C] is None. When just one side is empty there is no pair to animate, hence
// Snap.
StackChange stackChange(const QVariantList& before, const QVariantList& after)
{
    if (before.isEmpty() || after.isEmpty()) {
        return before.isEmpty() && after.isEmpty() ? StackChange::None : StackChange::Snap;
    }
    const QVariant& oldTop = before.last();
    const QVariant& newTop = after.last();
    if (oldTop == newTop) {
        return StackChange::None;
    }
    return before.contains(newTop) && !after.contains(oldTop) ? StackChange::Back : StackChange::Forward;
}

int StackHostScreens::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_screens.size());
}

QVariant StackHostScreens::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const Screen& s = m_screens[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ChildRole: return s.child;
    case FrontRole: return s.front;
    case FactorRole: return s.factor;
    case DepthRole: return s.depth;
    case RestingRole: return s.resting;
    default: return {};
    }
}

QHash<int, QByteArray> StackHostScreens::roleNames() const
{
    return {{ChildRole, "child"},
            {FrontRole, "front"},
            {FactorRole, "factor"},
            {DepthRole, "depth"},
            {RestingRole, "resting"}};
}

// Finds the row of a screen or appends one, so a screen that takes part in the next transition
// keeps its row. The result holds until keepOnly next removes rows.
int StackHostScreens::rowFor(const QVariant& child)
{
    const auto it = std::find_if(m_screens.begin(), m_screens.end(), [&](const Screen& s) { return s.child == child; });
    if (it != m_screens.end()) {
        return static_cast<int>(it - m_screens.begin());
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_screens.push_back(Screen{child});
    endInsertRows();
    return row;
}

void StackHostScreens::keepOnly(const QVariantList& kept)
{
    // Runs from the last row to the first, so a removal does not shift the rows still to be
    // checked.
    for (int row = rowCount(); row-- > 0;) {
        if (!kept.contains(m_screens[static_cast<std::size_t>(row)].child)) {
            beginRemoveRows({}, row, row);
            m_screens.erase(m_screens.begin() + row);
            endRemoveRows();
        }
    }
}

void StackHostScreens::update(int row, const Screen& screen)
{
    Screen& s = m_screens[static_cast<std::size_t>(row)];
    // Collects just the roles that differ, since this runs on every step of an animation, where
    // usually the factor alone changes. The child is neither compared nor written: the row was
    // found by it.
    QList<int> roles;
    if (s.front != screen.front) {
        roles.append(FrontRole);
    }
    if (s.factor != screen.factor) {
        roles.append(FactorRole);
    }
    if (s.depth != screen.depth) {
        roles.append(DepthRole);
    }
    if (s.resting != screen.resting) {
        roles.append(RestingRole);
    }
    if (roles.isEmpty()) {
        return;
    }
    s.front = screen.front;
    s.factor = screen.factor;
    s.depth = screen.depth;
    s.resting = screen.resting;
    Q_EMIT dataChanged(index(row), index(row), roles);
}

StackHost::StackHost(QObject* parent)
    : QObject(parent),
      m_screens(this),
      m_progress(1.0, animation::Tween(kDurationMs, animation::FastOutSlowInEasing), this)
{
    connect(&m_progress, &animation::AnimatedNumber::valueChanged, this, [this]() { apply(m_progress.value()); });
    // backEnabled depends on whether the progress is running, so it is brought up to date before
    // the end of the transition is handled.
    connect(&m_progress, &animation::AnimatedNumber::runningChanged, this, [this]() {
        Q_EMIT runningChanged();
        syncOwnCallback();
        if (!m_progress.running()) {
            onProgressStopped();
        }
    });
}

StackHost::~StackHost()
{
    // The callback captures this host, so the handler must not keep it after the host is gone.
    if (m_backHandler.handler() && m_ownCallback) {
        m_backHandler.handler()->unregisterCallback(m_ownCallback);
    }
}

void StackHost::setBackHandler(const BackHandlerRef& handler)
{
    if (handler == m_backHandler) {
        return;
    }
    if (m_backHandler.handler() && m_ownCallback) {
        m_backHandler.handler()->unregisterCallback(m_ownCallback);
    }
    m_backHandler = handler;
    if (m_backHandler.handler()) {
        if (!m_ownCallback) {
            // Created disabled and then reused for later handlers; syncOwnCallback below enables
            // it if there is a screen to go back to.
            m_ownCallback = std::make_shared<component::BackCallback>([this]() { Q_EMIT back(); }, false);
        }
        m_backHandler.handler()->registerCallback(m_ownCallback);
    }
    syncOwnCallback();
    Q_EMIT backHandlerChanged();
}

bool StackHost::backEnabled() const
{
    return m_stack.size() > 1 && !m_progress.running() && !m_dragging;
}

void StackHost::syncOwnCallback()
{
    if (m_ownCallback) {
        // Looser than backEnabled(): a back press still works during a transition or a drag, while
        // a new gesture has to wait.
        m_ownCallback->setEnabled(m_stack.size() > 1);
    }
    const bool enabled = backEnabled();
    if (enabled != m_backEnabled) {
        m_backEnabled = enabled;
        Q_EMIT backEnabledChanged();
    }
}

void StackHost::setDragging(bool dragging)
{
    if (dragging != m_dragging) {
        m_dragging = dragging;
        Q_EMIT draggingChanged();
        syncOwnCallback();
    }
}

void StackHost::setStack(const QVariantList& stack)
{
    const QVariantList before = std::exchange(m_stack, stack);
    const StackChange change = stackChange(before, m_stack);
    // Whatever moves the top ends a drag and answers a pending back request.
    const bool popRequested = change != StackChange::None && std::exchange(m_popRequested, false);
    if (change != StackChange::None) {
        setDragging(false);
    }
    const QVariant oldTop = m_top;
    m_top = m_stack.isEmpty() ? QVariant() : m_stack.last();
    Q_EMIT stackChanged();
    if (m_top != oldTop) {
        Q_EMIT topChanged();
    }
    syncOwnCallback();
    switch (change) {
    case StackChange::None: return;
    case StackChange::Snap:
        // Cleared before the snap, so that apply, called through valueChanged, finds no pair to
        // move.
        m_front = QVariant();
        m_behind = QVariant();
        m_progress.snapTo(1);
        rest();
        return;
    case StackChange::Back:
        // Holds only if the drag showed exactly this pair. If the pop removed two screens, the one
        // behind is not the new top and a fresh transition starts from 0.
        if (popRequested && m_front == oldTop && m_behind == m_top) {
            // A completed back gesture: the pop goes on from where the drag left it.
            const double from = m_progress.value();
            m_progress.snapTo(from);
            m_progress.setTarget(1);
            return;
        }
        // Going back, the old top is in front and leaves; going forward, the new top is in front
        // and comes in over the old one.
        start(oldTop, m_top, false, 0, true);
        return;
    case StackChange::Forward: start(m_top, oldTop, true, 0, true); return;
    }
}

void StackHost::start(const QVariant& front, const QVariant& behind, bool forward, double from, bool animate)
{
    m_front = front;
    m_behind = behind;
    m_forward = forward;
    // At most two screens take part, so one left over from an interrupted transition is dropped
    // here.
    m_screens.keepOnly({front, behind});
    m_screens.update(m_screens.rowFor(front), {front, true, 0, 2, false});
    m_screens.update(m_screens.rowFor(behind), {behind, false, 0, 1, false});
    // A change that was running stops here; that is no end of this one.
    m_starting = true;
    m_progress.snapTo(from);
    m_starting = false;
    // Called directly, so the first placement does not depend on snapTo reporting a change.
    apply(from);
    if (animate) {
        m_progress.setTarget(1);
    }
}

void StackHost::apply(double t)
{
    if (!m_front.isValid() || !m_behind.isValid()) {
        return;
    }
    // Going forward, the front runs from 1 to 0 and the one behind from 0 to -1; going back, the
    // front runs from 0 to 1 and the one behind from -1 to 0. At t = 0.25 that is 0.75 and -0.25
    // forward, 0.25 and -0.75 back.
    const double frontFactor = m_forward ? 1 - t : t;
    const double behindFactor = m_forward ? -t : t - 1;
    m_screens.update(m_screens.rowFor(m_front), {m_front, true, frontFactor, 2, false});
    m_screens.update(m_screens.rowFor(m_behind), {m_behind, false, behindFactor, 1, false});
}

void StackHost::rest()
{
    m_front = QVariant();
    m_behind = QVariant();
    if (!m_top.isValid()) {
        m_screens.keepOnly({});
        return;
    }
    m_screens.keepOnly({m_top});
    const int row = m_screens.rowFor(m_top);
    // A copy of the row, so `front` keeps the value it had in the last transition.
    StackHostScreens::Screen screen = m_screens.screens()[static_cast<std::size_t>(row)];
    screen.factor = 0;
    screen.depth = 0;
    screen.resting = true;
    m_screens.update(row, screen);
}

void StackHost::onProgressStopped()
{
    // During a drag the progress stands still between moves, which is no end. Below, a value of 0
    // ends only a back transition; for a forward one it is the starting point.
    if (m_dragging || m_starting) {
        return;
    }
    // Done, or a back gesture that settled back: either way only the top stays.
    if (m_progress.value() >= 1 || !m_front.isValid() || (m_progress.value() <= 0 && !m_forward)) {
        rest();
    }
}

bool StackHost::startBackGesture()
{
    if (!backEnabled()) {
        return false;
    }
    // Set before start, so that a stop reported while the progress is reset does not bring the
    // screens to rest. backEnabled() has already ensured two entries, which the index size() - 2
    // needs.
    setDragging(true);
    start(m_top, m_stack.at(m_stack.size() - 2), false, 0, false);
    return true;
}

void StackHost::moveBackGesture(double progress)
{
    if (!m_dragging) {
        return;
    }
    const double t = std::clamp(progress, 0.0, 1.0);
    m_progress.snapTo(t);
    apply(t);
}

void StackHost::releaseBackGesture(double progress)
{
    if (!m_dragging) {
        return;
    }
    // Ended first, because onProgressStopped ignores stops during a drag and the settling below
    // relies on it.
    setDragging(false);
    const double t = std::clamp(progress, 0.0, 1.0);
    if (t > 0.5) {
        // setStack clears this flag when the top changes, so a flag still set after dispatchBack
        // means that nothing was popped during the call. A pop that comes later gets a transition
        // of its own. A release at exactly 0.5 does not ask for a pop.
        m_popRequested = true;
        dispatchBack();
        if (!m_popRequested) {
            return; // the top changed: that change goes on
        }
        m_popRequested = false;
    }
    // Released early, or nobody popped: both screens settle back.
    m_progress.snapTo(t);
    m_progress.setTarget(0);
    // Released at 0 there may be nothing to animate and so no stop to react to; the pair is then
    // brought to rest here.
    if (!m_progress.running()) {
        onProgressStopped();
    }
}

bool StackHost::backPressed()
{
    return dispatchBack();
}

bool StackHost::dispatchBack()
{
    // With a handler, its callbacks decide who takes the press, and this host's own one emits
    // back(). Without one, back() is emitted directly, but not for the last screen: false tells
    // the caller that the press was not used.
    if (m_backHandler.handler()) {
        return m_backHandler.handler()->back();
    }
    if (m_stack.size() > 1) {
        Q_EMIT back();
        return true;
    }
    return false;
}

} // namespace tanvex::common::presentation
