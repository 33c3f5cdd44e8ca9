/*
 * Keeps recent timed drag positions and derives the release speed from the oldest and newest of
 * them.
 */
#include "common/presentation/modal/DragVelocityTracker.h"

#include "common/presentation/animation/FrameTimer.h"

namespace tanvex::common::modal {

void DragVelocityTracker::add(double position)
{
    const qint64 now = animation::FrameTimer::now();
    m_samples.emplace_back(now, position);
    // Two samples stay however old they are, so a slow drag still has a pair to measure.
    while (m_samples.size() > 2 && now - m_samples.front().first > WindowMs) {
        m_samples.pop_front();
    }
}

double DragVelocityTracker::velocity() const
{
    if (m_samples.size() < 2) {
        return 0.0;
    }
    const auto& [t0, p0] = m_samples.front();
    const auto& [t1, p1] = m_samples.back();
    // A finger held still for over 100 ms releases at speed 0.
    if (t1 <= t0 || animation::FrameTimer::now() - t1 > WindowMs) {
        return 0.0;
    }
    return (p1 - p0) * 1000.0 / static_cast<double>(t1 - t0);
}

} // namespace tanvex::common::modal
