#pragma once

#include "common/core/coroutines/SharedFlow.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <set>

namespace tanvex::common::cupertino {

// One interaction with an element. A press is ended by a release or a cancel carrying its id;
// focus and hover likewise by their own end.
struct Interaction {
    enum class Kind { Press, Release, Cancel, Focus, Unfocus, HoverEnter, HoverExit };
    Kind kind = Kind::Press;
    int id = 0;

    friend bool operator==(const Interaction&, const Interaction&) = default;
};

// The interactions of one element, as a stream and as the current pressed, hovered and focused
// states. Pointer and key handlers report to it; indications and widgets listen.
//   InteractionSource { id: source }
//   MouseArea { onPressed: pressId = source.press(); onReleased: source.release(pressId) }
class InteractionSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool focused READ isFocused NOTIFY focusedChanged)

public:
    explicit InteractionSource(QObject* parent = nullptr);

    // Each starts an interaction and returns its id.
    Q_INVOKABLE int press();
    Q_INVOKABLE int focus();
    Q_INVOKABLE int hoverEnter();
    // Each ends the interaction with `id` (one that never started is still reported).
    Q_INVOKABLE void release(int id);
    Q_INVOKABLE void cancel(int id);
    Q_INVOKABLE void unfocus(int id);
    Q_INVOKABLE void hoverExit(int id);

    void emitInteraction(Interaction interaction);

    [[nodiscard]] coroutines::SharedFlow<Interaction> interactions() const { return m_interactions.asSharedFlow(); }
    [[nodiscard]] bool isPressed() const { return !m_presses.empty(); }
    [[nodiscard]] bool isHovered() const { return !m_hovers.empty(); }
    [[nodiscard]] bool isFocused() const { return !m_focuses.empty(); }

Q_SIGNALS:
    void pressedChanged();
    void hoveredChanged();
    void focusedChanged();

private:
    coroutines::MutableSharedFlow<Interaction> m_interactions{0, 64};
    std::set<int> m_presses;
    std::set<int> m_hovers;
    std::set<int> m_focuses;
    int m_nextId = 1;
};

} // namespace tanvex::common::cupertino
