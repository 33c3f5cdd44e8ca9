/*
 * Turns reports of presses, focus and hover into a stream of events and three on/off states. A
 * start takes a fresh id from one counter shared by the three kinds, and its caller hands that id
 * back to the matching end. Starts and ends all pass through emitInteraction, which keeps the open
 * ids in one set per kind; a state is on while its set is not empty.
 */
#include "common/presentation/cupertino/InteractionSource.h"

namespace tanvex::common::cupertino {

InteractionSource::InteractionSource(QObject* parent) : QObject(parent)
{
}

int InteractionSource::press()
{
    const int id = m_nextId++;
    emitInteraction({Interaction::Kind::Press, id});
    return id;
}

int InteractionSource::focus()
{
    const int id = m_nextId++;
    emitInteraction({Interaction::Kind::Focus, id});
    return id;
}

int InteractionSource::hoverEnter()
{
    const int id = m_nextId++;
    emitInteraction({Interaction::Kind::HoverEnter, id});
    return id;
}

void InteractionSource::release(int id)
{
    emitInteraction({Interaction::Kind::Release, id});
}

void InteractionSource::cancel(int id)
{
    emitInteraction({Interaction::Kind::Cancel, id});
}

void InteractionSource::unfocus(int id)
{
    emitInteraction({Interaction::Kind::Unfocus, id});
}

void InteractionSource::hoverExit(int id)
{
    emitInteraction({Interaction::Kind::HoverExit, id});
}

void InteractionSource::emitInteraction(Interaction interaction)
{
    // Read before the sets change, so that only a real transition is signalled. With presses 1 and
    // 2 open, releasing 1 keeps pressed true and emits no pressedChanged; releasing 2 emits it.
    const bool wasPressed = isPressed();
    const bool wasHovered = isHovered();
    const bool wasFocused = isFocused();
    switch (interaction.kind) {
    case Interaction::Kind::Press: m_presses.insert(interaction.id); break;
    // Release and cancel differ only in the event sent. Erasing an unknown id does nothing, so a
    // repeated end leaves the state alone.
    case Interaction::Kind::Release:
    case Interaction::Kind::Cancel: m_presses.erase(interaction.id); break;
    case Interaction::Kind::Focus: m_focuses.insert(interaction.id); break;
    case Interaction::Kind::Unfocus: m_focuses.erase(interaction.id); break;
    case Interaction::Kind::HoverEnter: m_hovers.insert(interaction.id); break;
    case Interaction::Kind::HoverExit: m_hovers.erase(interaction.id); break;
    }
    // The sets are already updated here, so code reacting to the event reads the new state.
    m_interactions.tryEmit(interaction);
    if (wasPressed != isPressed()) {
        Q_EMIT pressedChanged();
    }
    if (wasHovered != isHovered()) {
        Q_EMIT hoveredChanged();
    }
    if (wasFocused != isFocused()) {
        Q_EMIT focusedChanged();
    }
}

} // namespace tanvex::common::cupertino
