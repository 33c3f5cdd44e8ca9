/*
 * Builds text-field values whose selection lies within their text, either by placing the cursor at
 * the end or by clamping.
 */
#include "app/ui/websites/TextFieldValue.h"

#include <algorithm>

namespace tanvex::app::ui::websites {

TextFieldValue TextFieldValue::atEnd(QString text)
{
    // Read before the move below, which may leave `text` empty.
    const auto end = static_cast<int>(text.size());
    return TextFieldValue{std::move(text), end, end};
}

const TextFieldValue& initialWebsiteFieldValue()
{
    static const TextFieldValue value = TextFieldValue::atEnd(QStringLiteral("https://"));
    return value;
}

TextFieldValue WebsiteFields::of(const QString& text, int selectionStart, int selectionEnd)
{
    const auto size = static_cast<int>(text.size());
    return TextFieldValue{text, std::clamp(selectionStart, 0, size), std::clamp(selectionEnd, 0, size)};
}

} // namespace tanvex::app::ui::websites
