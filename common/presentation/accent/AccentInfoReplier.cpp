/*
 * Each request runs as a coroutine on the object's own scope. It cancels and joins the request
 * before it, polls until the target has a usable position, grabs its picture and reads the
 * position again. The result is stored first, then signalled, then passed to the receiver. An
 * empty target or a failed grab ends the request without an answer.
 */
#include "common/presentation/accent/AccentInfoReplier.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/QtAwait.h"
#include "common/presentation/animation/FrameTimer.h"

#include <QQuickItemGrabResult>
#include <QQuickWindow>

namespace tanvex::common::accent {

AccentInfoReplier::AccentInfoReplier(QObject* parent) : QObject(parent)
{
}

void AccentInfoReplier::setTarget(QQuickItem* target)
{
    if (target != m_target) {
        m_target = target;
        Q_EMIT targetChanged();
    }
}

void AccentInfoReplier::setCapturing(bool capturing)
{
    if (capturing != m_capturing) {
        m_capturing = capturing;
        Q_EMIT capturingChanged();
    }
}

std::optional<QPointF> AccentInfoReplier::anchor() const
{
    if (!m_target || !m_target->window()) {
        return std::nullopt;
    }
    const QPointF topLeft = m_target->mapToScene(QPointF(0, 0)) * m_target->window()->effectiveDevicePixelRatio();
    // Null only when both coordinates are zero: a target at (0, 5) passes.
    if (topLeft.isNull()) {
        return std::nullopt;
    }
    return topLeft;
}

void AccentInfoReplier::request()
{
    // Copied before m_job is overwritten, so the new capture can cancel the old one.
    coroutines::Job previous = m_job;
    m_job = m_scope->launch([this, previous]() -> coroutines::Task<void> { co_await capture(previous); });
}

coroutines::Task<QPointF> AccentInfoReplier::awaitAnchor()
{
    while (true) {
        if (auto a = anchor()) {
            co_return *a;
        }
        co_await coroutines::delay(animation::FrameTimer::FrameMs);
    }
}

coroutines::Task<void> AccentInfoReplier::capture(coroutines::Job previous)
{
    previous.cancel();
    // The old capture must end first, or its reset of the capturing flag could land during this
    // one.
    co_await previous.join();
    co_await awaitAnchor();
    if (m_target->width() <= 0 || m_target->height() <= 0) {
        co_return; // nothing to take a picture of
    }
    setCapturing(true);
    QImage image;
    try {
        QSharedPointer<QQuickItemGrabResult> grab = m_target->grabToImage();
        if (grab) {
            co_await coroutines::awaitSignal(grab.data(), &QQuickItemGrabResult::ready);
            image = grab->image();
        }
    } catch (...) {
        setCapturing(false);
        throw;
    }
    setCapturing(false);
    if (image.isNull()) {
        co_return;
    }
    // The target may have moved while the picture was being taken.
    const QPointF topLeft = co_await awaitAnchor();
    AccentInfo info{topLeft, BitmapImage{image}, false};
    m_last = info;
    const double density = m_target && m_target->window() ? m_target->window()->effectiveDevicePixelRatio() : 1.0;
    Q_EMIT replied(topLeft, info.imageSize(density));
    if (m_receiver) {
        m_receiver(info);
    }
}

} // namespace tanvex::common::accent
