#pragma once

#include "common/core/coroutines/CoroutineScope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::presentation {

// Collects a view model's one-shot events in QML while it exists and is enabled: it counts as a
// collector, so queued events are delivered once it is there.
//   EventsCollector { source: root.vm; onReceived: (event) => handle(event) }
class EventsCollector : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit EventsCollector(QObject* parent = nullptr);
    ~EventsCollector() override;

    [[nodiscard]] QObject* source() const { return m_source; }
    void setSource(QObject* source);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void received(const QVariant& event);
    void sourceChanged();
    void enabledChanged();

private:
    void restart();

    QPointer<QObject> m_source;
    bool m_enabled = true;
    bool m_complete = true;
    coroutines::OwnedScope m_scope;
    coroutines::Job m_job;
    QMetaObject::Connection m_sourceGone;
};

} // namespace tanvex::common::presentation
