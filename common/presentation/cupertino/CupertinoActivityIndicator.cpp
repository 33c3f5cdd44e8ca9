/*
 * Paints a ring of petals, either as a free-running spinner or as a progress display. Setters
 * store their value and go through changedAll, which checks the arguments, signals the change,
 * starts or stops the frame timer and asks for a repaint. paint then works out the petals again
 * from the clock and the stored values, so no animation state is kept between frames apart from
 * the start time and the swing.
 */
#include "common/presentation/cupertino/CupertinoActivityIndicator.h"

#include "common/presentation/cupertino/CupertinoEasing.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>

Q_LOGGING_CATEGORY(lcActivityIndicator, "tanvex.cupertino.indicator")

namespace tanvex::common::cupertino {

CupertinoActivityIndicator::CupertinoActivityIndicator(QQuickItem* parent)
    : QQuickPaintedItem(parent),
      m_startMs(animation::FrameTimer::now()),
      m_swing(180.0, iosTweenSpec(2000)),
      m_frames([this]() { update(); })
{
    setImplicitSize(m_size, m_size);
    setAntialiasing(true);
    connect(&m_swing, &animation::AnimatedNumber::valueChanged, this, [this]() { update(); });
}

void CupertinoActivityIndicator::changedAll()
{
    // The petals are computed here only for their error. The message is logged when it differs
    // from the last one, so a bad value that persists through several setter calls is reported
    // once.
    auto petals = currentPetals();
    const QString error = petals ? QString() : petals.error().message;
    if (error != m_error) {
        m_error = error;
        if (!error.isEmpty()) {
            qCWarning(lcActivityIndicator).noquote() << error;
        }
    }
    Q_EMIT changed();
    updateFrames();
    update();
}

void CupertinoActivityIndicator::setProgress(double progress)
{
    const bool first = !m_progressVariant;
    m_progressVariant = true;
    m_progress = progress;
    // The first call jumps to its angle, later ones animate. setProgress(0.4) on a new item snaps
    // to -88; a following setProgress(1.0) swings to 180 over the 2000 ms tween. Nothing clears
    // the variant flag again.
    const double target = progress < 1.0 ? -88.0 : 180.0;
    if (first) {
        m_swing.snapTo(target);
    } else {
        m_swing.setTarget(target);
    }
    changedAll();
}

void CupertinoActivityIndicator::setSize(double size)
{
    m_size = size;
    setImplicitSize(size, size);
    changedAll();
}

void CupertinoActivityIndicator::setColor(const QColor& color)
{
    m_color = color;
    changedAll();
}

void CupertinoActivityIndicator::setCount(int count)
{
    m_count = count;
    changedAll();
}

void CupertinoActivityIndicator::setInnerRadius(double r)
{
    m_innerRadius = r;
    changedAll();
}

void CupertinoActivityIndicator::setStrokeWidth(double w)
{
    m_strokeWidth = w;
    changedAll();
}

void CupertinoActivityIndicator::setDurationMillis(int ms)
{
    // head() divides by this value and takes a remainder with it, so it must not reach zero.
    m_durationMillis = std::max(1, ms);
    changedAll();
}

void CupertinoActivityIndicator::setMinAlpha(double a)
{
    m_minAlpha = a;
    changedAll();
}

double CupertinoActivityIndicator::head() const
{
    const qint64 elapsed = animation::FrameTimer::now() - m_startMs;
    // The remainder keeps the result from 0 up to but not including the count. With 2250 ms
    // elapsed, a duration of 1000 and 8 petals: 250 / 1000 * 8 = 2.0.
    return static_cast<double>(elapsed % m_durationMillis) / m_durationMillis * m_count;
}

double CupertinoActivityIndicator::layerRotation() const
{
    if (!m_progressVariant) {
        return 0.0;
    }
    // Below full progress the angle is fixed and m_swing is not read, so falling back from 1 shows
    // -88 at once even while the swing is still moving.
    return m_progress == 1.0 ? m_swing.value() : -88.0;
}

Result<std::vector<Petal>> CupertinoActivityIndicator::currentPetals() const
{
    if (m_progressVariant) {
        return progressPetals(m_count, m_innerRadius, m_minAlpha, m_progress, head());
    }
    return spinnerPetals(m_count, m_innerRadius, m_minAlpha, head());
}

void CupertinoActivityIndicator::paint(QPainter* painter)
{
    auto petals = currentPetals();
    if (!petals) {
        return;
    }
    const PetalShape shape = petalShape(width(), height(), m_count, m_innerRadius, m_strokeWidth);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double layer = layerRotation();
    for (const Petal& p : *petals) {
        if (p.alpha <= 0.0) {
            continue;
        }
        painter->save();
        // Moving to the centre, rotating and moving back turns the petal about the ring's centre.
        // The save and restore around it keep the angles from adding up.
        painter->translate(shape.center);
        painter->rotate(layer + p.angle);
        painter->translate(-shape.center);
        QColor c = m_color;
        c.setAlphaF(static_cast<float>(p.alpha));
        painter->setBrush(c);
        painter->drawRoundedRect(shape.rect, shape.cornerRadius, shape.cornerRadius);
        painter->restore();
    }
}

void CupertinoActivityIndicator::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged) {
        updateFrames();
    }
}

void CupertinoActivityIndicator::updateFrames()
{
    // Frames run only while the ring turns by itself. At partial progress a repaint comes from the
    // setters or the swing, and an item that is hidden, outside a window or in error requests
    // none.
    const bool spinning = !m_progressVariant || m_progress == 1.0;
    if (window() && isVisible() && spinning && m_error.isEmpty()) {
        m_frames.start();
    } else {
        m_frames.stop();
    }
}

} // namespace tanvex::common::cupertino
