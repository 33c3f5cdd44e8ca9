#pragma once

#include "common/presentation/auth/model/AuthInputItem.h"
#include "common/presentation/auth/viewmodels/EditableTextValue.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::auth {

// An edit of a field as the filter gives it back: the text and the selection.
struct FilteredEdit {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;
    bool operator==(const FilteredEdit&) const = default;
};

// What may be typed into a field, applied to every edit it reports (typing, deleting, pasting,
// moving the cursor):
// - a code keeps its decimal digits (of any script, unchanged) up to the first 5;
// - a phone keeps its decimal digits, loses one leading "86" (the country code, also when it was
//   written "+86"), and keeps the first 11;
// - every other kind takes the edit as it is.
// For a code or a phone the selection is clamped into the new text.
[[nodiscard]] FilteredEdit filterEdit(common::auth::AuthInputItem::Type type, const QString& text, int selectionStart,
                                      int selectionEnd);

// The filter for QML: `AuthInputFilter.apply(value, item.typeName, input.text, start, end)`
// writes the filtered edit into the field's value (also when it did not change, so the field
// shows the value again).
class AuthInputFilterQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthInputFilter)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void apply(tanvex::common::auth::EditableTextValue* value, const QString& typeName,
                                  const QString& text, int selectionStart, int selectionEnd);
};

} // namespace tanvex::app::ui::auth
