/*
 * Fades a tint over the item as the interactions of its source arrive. restartCollection launches
 * a collector in m_scope that awaits handle for each interaction; handle records the presses and
 * focuses still held and awaits a tween to the matching alpha. Each tween step goes through
 * setAlpha, which requests a repaint, and updatePaintNode then fills the item with paintedColor.
 */
#include "common/presentation/cupertino/CupertinoIndication.h"

#include "common/presentation/animation/TweenAnimation.h"
#include "common/presentation/cupertino/CupertinoTheme.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QtQml/qqml.h>

namespace tanvex::common::cupertino {

using coroutines::Task;

CupertinoIndication::CupertinoIndication(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode, and nothing is drawn.
    setFlag(ItemHasContents, true);
}

CupertinoIndication::~CupertinoIndication()
{
    // The attached object is a QObject child of this item, so it outlives the members declared
    // here. A late signal must not reach the lambda that reads m_color.
    if (m_theme) {
        disconnect(m_theme, nullptr, this, nullptr);
    }
    m_scope->cancel();
}

void CupertinoIndication::componentComplete()
{
    QQuickItem::componentComplete();
    m_theme = qobject_cast<CupertinoThemeAttached*>(qmlAttachedPropertiesObject<CupertinoTheme>(this, true));
    if (m_theme) {
        connect(m_theme, &CupertinoThemeAttached::changed, this, [this]() {
            if (!m_color) {
                Q_EMIT colorChanged();
                update();
            }
        });
    }
    // Until now color() returned the black fallback, so bindings that read it early must read it
    // again.
    if (!m_color) {
        Q_EMIT colorChanged();
    }
}

QColor CupertinoIndication::color() const
{
    if (m_color) {
        return *m_color;
    }
    return m_theme ? m_theme->indicationColor() : withAlpha(Qt::black, 0.1);
}

void CupertinoIndication::setColor(const QColor& color)
{
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void CupertinoIndication::resetColor()
{
    m_color.reset();
    Q_EMIT colorChanged();
    update();
}

void CupertinoIndication::setInteractionSource(InteractionSource* source)
{
    if (source == m_source) {
        return;
    }
    m_source = source;
    Q_EMIT interactionSourceChanged();
    restartCollection();
}

void CupertinoIndication::restartCollection()
{
    m_collection.cancel();
    // The ids belong to the old source, whose matching releases will no longer be collected.
    m_presses.clear();
    m_focuses.clear();
    if (!m_source) {
        return;
    }
    auto flow = m_source->interactions();
    m_collection = m_scope->launch([this, flow]() -> Task<void> {
        co_await flow.collect([this](Interaction i) -> Task<void> { co_await handle(i); });
    });
}

Task<void> CupertinoIndication::handle(Interaction interaction)
{
    using Kind = Interaction::Kind;
    switch (interaction.kind) {
    case Kind::Press:
        m_presses.insert(interaction.id);
        co_await animateAlphaTo(1.0);
        break;
    case Kind::Release:
    case Kind::Cancel:
        m_presses.erase(interaction.id);
        // With presses 1 and 2 held, releasing 1 leaves the alpha at 1. Releasing 2 takes it to
        // 0.5 if focus remains, else to 0.
        if (m_presses.empty()) {
            co_await animateAlphaTo(m_focuses.empty() ? 0.0 : 0.5);
        }
        break;
    case Kind::Focus:
        m_focuses.insert(interaction.id);
        // A focus gained during a press is only recorded; the last release then settles at 0.5.
        if (m_presses.empty()) {
            co_await animateAlphaTo(0.5);
        }
        break;
    case Kind::Unfocus:
        m_focuses.erase(interaction.id);
        if (m_presses.empty() && m_focuses.empty()) {
            co_await animateAlphaTo(0.0);
        }
        break;
    case Kind::HoverEnter:
    case Kind::HoverExit: break;
    }
}

Task<void> CupertinoIndication::animateAlphaTo(double target)
{
    // Starts from the current alpha, so the tint does not jump.
    co_await animation::animateTween(m_alpha, target, animation::Tween(AnimationMs, animation::FastOutSlowInEasing),
                                     [this](double v) { setAlpha(v); });
}

void CupertinoIndication::setAlpha(double alpha)
{
    if (alpha == m_alpha) {
        return;
    }
    m_alpha = alpha;
    Q_EMIT alphaChanged();
    update();
}

QColor CupertinoIndication::paintedColor() const
{
    if (m_alpha <= 0.0) {
        return Qt::transparent;
    }
    QColor c = color();
    // Scales the colour's own alpha: 0.1 at half strength paints at 0.05.
    c.setAlphaF(static_cast<float>(c.alphaF() * m_alpha));
    return c;
}

QSGNode* CupertinoIndication::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    auto* node = static_cast<QSGRectangleNode*>(old);
    // Null on the first call; later calls reuse the node.
    if (!node) {
        node = window()->createRectangleNode();
    }
    node->setRect(boundingRect());
    node->setColor(paintedColor());
    return node;
}

} // namespace tanvex::common::cupertino
