#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/cupertino/InteractionSource.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <set>

namespace tanvex::common::cupertino {

class CupertinoThemeAttached;

// The kit's press feedback: a tint of `color` over the item's whole area, faded in (300 ms)
// while the element of `interactionSource` is pressed, half-way while it has keyboard focus,
// and out otherwise. Interactions take effect one at a time, each after the animation of the one
// before. Put it behind an element's content:
//   CupertinoIndication { anchors.fill: parent; interactionSource: source }
// `color` defaults to the theme's indication colour (content colour at alpha 0.1).
class CupertinoIndication : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(tanvex::common::cupertino::InteractionSource* interactionSource READ interactionSource WRITE
                   setInteractionSource NOTIFY interactionSourceChanged)
    Q_PROPERTY(double alpha READ alpha NOTIFY alphaChanged)

public:
    static constexpr int AnimationMs = 300;

    explicit CupertinoIndication(QQuickItem* parent = nullptr);
    ~CupertinoIndication() override;

    [[nodiscard]] QColor color() const;
    void setColor(const QColor& color);
    void resetColor();
    [[nodiscard]] InteractionSource* interactionSource() const { return m_source; }
    void setInteractionSource(InteractionSource* source);
    [[nodiscard]] double alpha() const { return m_alpha; }

    // The colour painted now (`color` with its alpha scaled by `alpha`), transparent when idle.
    [[nodiscard]] QColor paintedColor() const;

Q_SIGNALS:
    void colorChanged();
    void interactionSourceChanged();
    void alphaChanged();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void restartCollection();
    coroutines::Task<void> handle(Interaction interaction);
    coroutines::Task<void> animateAlphaTo(double target);
    void setAlpha(double alpha);

    std::optional<QColor> m_color;
    CupertinoThemeAttached* m_theme = nullptr;
    QPointer<InteractionSource> m_source;
    double m_alpha = 0.0;
    std::set<int> m_presses;
    std::set<int> m_focuses;
    coroutines::OwnedScope m_scope;
    coroutines::Job m_collection;
};

} // namespace tanvex::common::cupertino
