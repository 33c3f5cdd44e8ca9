#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Flow.h"
#include "common/presentation/accent/AccentManager.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tanvex::common::accent {

// Answers requests for the picture and place of `target`, the element an accent bubble points
// at. Each request waits until the target is placed away from the window's origin, takes a
// picture of it and reports an AccentInfo in window pixels (dpSize false). A new request
// cancels the one still running, so one answer comes for the latest.
//   AccentInfoReplier { id: replier; target: shareButton; onReplied: (topLeft, size) => ... }
//   replier.request()
// From C++: replier->setReceiver(fn) and replier->listen(vm->requests()).
class AccentInfoReplier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged)

public:
    explicit AccentInfoReplier(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    [[nodiscard]] bool capturing() const { return m_capturing; }

    void setReceiver(std::function<void(const AccentInfo&)> receiver) { m_receiver = std::move(receiver); }
    [[nodiscard]] const std::optional<AccentInfo>& lastInfo() const { return m_last; }

    // Answers every item of `requests` (their values are not used) until this object goes.
    template <class T>
    void listen(coroutines::Flow<T> requests)
    {
        m_scope->launch([this, requests]() -> coroutines::Task<void> {
            co_await requests.collect([this](const T&) { request(); });
        });
    }

    Q_INVOKABLE void request();

    // The target's top-left corner in window pixels, when it is placed away from the origin.
    [[nodiscard]] std::optional<QPointF> anchor() const;

Q_SIGNALS:
    void targetChanged();
    void capturingChanged();
    // Window pixels of the top-left corner and the picture's size in dp.
    void replied(QPointF imageTopStart, QSizeF imageSize);

private:
    coroutines::Task<void> capture(coroutines::Job previous);
    coroutines::Task<QPointF> awaitAnchor();
    void setCapturing(bool capturing);

    QPointer<QQuickItem> m_target;
    std::function<void(const AccentInfo&)> m_receiver;
    std::optional<AccentInfo> m_last;
    bool m_capturing = false;
    coroutines::Job m_job;
    coroutines::OwnedScope m_scope;
};

} // namespace tanvex::common::accent
