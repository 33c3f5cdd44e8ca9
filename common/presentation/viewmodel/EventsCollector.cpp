/*
 * Keeps at most one collection job that forwards a source's events to QML through `received`.
 * Changes of source or enabled state and the end of QML construction all go through restart, which
 * cancels the old job before it decides whether to launch another.
 */
#include "common/presentation/viewmodel/EventsCollector.h"

#include "common/presentation/viewmodel/ViewModels.h"

namespace tanvex::common::presentation {

EventsCollector::EventsCollector(QObject* parent) : QObject(parent)
{
}

EventsCollector::~EventsCollector()
{
    m_job.cancel();
}

void EventsCollector::classBegin()
{
    // Holds back the restarts that the setters trigger while QML assigns the initial properties;
    // componentComplete then starts once with all of them set.
    m_complete = false;
}

void EventsCollector::componentComplete()
{
    m_complete = true;
    restart();
}

void EventsCollector::setSource(QObject* source)
{
    if (source == m_source) {
        return;
    }
    m_source = source;
    Q_EMIT sourceChanged();
    restart();
}

void EventsCollector::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    restart();
}

void EventsCollector::restart()
{
    m_job.cancel();
    disconnect(m_sourceGone);
    if (!m_complete || !m_enabled || !m_source) {
        return;
    }
    auto* events = dynamic_cast<EventSource*>(m_source.data());
    // A source that is not an EventSource is ignored without an error.
    if (!events) {
        return;
    }
    QPointer<QObject> source = m_source;
    m_job = m_scope->launch([this, events, source]() -> coroutines::Task<void> {
        if (!source) {
            co_return;
        }
        co_await events->collectEventsForQml([this](QVariant e) { Q_EMIT received(e); });
    });
    // A destroyed source ends the collection.
    m_sourceGone = connect(m_source, &QObject::destroyed, this, [this]() { m_job.cancel(); });
}

} // namespace tanvex::common::presentation
