/*
 * Stores a field's text and selection, with setText reduced to setValue.
 */
#include "common/presentation/auth/viewmodels/EditableTextValue.h"

#include <algorithm>

namespace tanvex::common::auth {

EditableTextValue::EditableTextValue(QObject* parent) : QObject(parent)
{
}

// The selection is stored before the text is published, so listeners read a matching pair. For
// "abc", 5 and -1 become 3 and 0.
void EditableTextValue::setValue(const QString& text, int selectionStart, int selectionEnd)
{
    const int length = static_cast<int>(text.size());
    m_selectionStart = std::clamp(selectionStart, 0, length);
    m_selectionEnd = std::clamp(selectionEnd, 0, length);
    m_text.setValue(text);
    Q_EMIT valueChanged();
}

void EditableTextValue::setText(const QString& text)
{
    const int end = static_cast<int>(text.size());
    setValue(text, end, end);
}

} // namespace tanvex::common::auth
