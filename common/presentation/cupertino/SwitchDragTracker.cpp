/*
 * Adds drag movement to an offset that is not clamped and requests a value when the offset leaves
 * the span. start() and moveBy() share setOffset(), which calls map() on a change.
 */
#include "common/presentation/cupertino/SwitchDragTracker.h"

namespace tanvex::common::cupertino {

SwitchDragTracker::SwitchDragTracker(QObject* parent) : QObject(parent)
{
    map();
}

void SwitchDragTracker::setDragSpan(double span)
{
    if (span == m_span) {
        return;
    }
    m_span = span;
    Q_EMIT dragSpanChanged();
    // Forgets the last mapping, so an offset still outside the new span requests its value again.
    m_last.reset();
    map();
}

void SwitchDragTracker::start(bool checked)
{
    setOffset(checked ? m_span : 0.0);
}

void SwitchDragTracker::moveBy(double dx)
{
    setOffset(m_offset + dx);
}

void SwitchDragTracker::setOffset(double offset)
{
    if (offset == m_offset) {
        return;
    }
    m_offset = offset;
    Q_EMIT offsetChanged();
    map();
}

void SwitchDragTracker::map()
{
    std::optional<bool> mapping;
    // Both ends are exclusive, so start() requests nothing. With span 20, start(true) gives 20,
    // and moveBy(-25) gives -5 and requests false.
    if (m_offset < 0.0) {
        mapping = false;
    } else if (m_offset > m_span) {
        mapping = true;
    }
    if (m_last && *m_last == mapping) {
        return;
    }
    m_last = mapping;
    if (mapping) {
        Q_EMIT requested(*mapping);
    }
}

} // namespace tanvex::common::cupertino
