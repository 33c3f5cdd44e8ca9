/*
 * Keeps a form's focused and editing indices, with -1 for none. Both change only through set(),
 * which stores the pair before it emits one signal, so a listener never reads half a change.
 */
#include "app/ui/tv/TvFieldFocus.h"

namespace tanvex::app::ui::tv {

void TvFieldFocus::setItemCount(int count)
{
    if (count == m_itemCount) {
        return;
    }
    m_itemCount = count;
    Q_EMIT itemCountChanged();
    set(-1, -1);
}

void TvFieldFocus::setMethod(const QString& method)
{
    if (method == m_method) {
        return;
    }
    m_method = method;
    Q_EMIT methodChanged();
    set(m_focused, -1);
}

// Copes with a gain reported before the loss: from (0, 0), field 1 gaining gives (1, 0), and field
// 0 losing then gives (1, -1), with the new focus kept.
void TvFieldFocus::focusChanged(int index, bool focused)
{
    if (focused) {
        set(index, m_editing);
    } else {
        set(m_focused == index ? -1 : m_focused, m_editing == index ? -1 : m_editing);
    }
}

void TvFieldFocus::confirm(int index)
{
    set(m_focused, index);
}

void TvFieldFocus::done()
{
    set(m_focused, -1);
}

void TvFieldFocus::set(int focused, int editing)
{
    if (focused == m_focused && editing == m_editing) {
        return;
    }
    m_focused = focused;
    m_editing = editing;
    Q_EMIT indicesChanged();
}

} // namespace tanvex::app::ui::tv
