#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <utility>

namespace tanvex::common::modal {

// The speed of a drag at its release, in units per second, from the positions of the last
// 100 ms on the kit's clock (so tests step it with the virtual clock).
//   DragVelocityTracker { id: tracker }   tracker.add(mouse.y) ... sheetState.requestSettle(tracker.velocity())
class DragVelocityTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qint64 WindowMs = 100;

    using QObject::QObject;

    Q_INVOKABLE void reset() { m_samples.clear(); }
    Q_INVOKABLE void add(double position);
    // 0 with fewer than two samples or no time between them.
    [[nodiscard]] Q_INVOKABLE double velocity() const;

private:
    std::deque<std::pair<qint64, double>> m_samples;
};

} // namespace tanvex::common::modal
