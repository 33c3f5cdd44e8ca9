#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::websites {

// What a text field shows: its text and its selection, `selectionStart` being where the
// selection was begun and `selectionEnd` where the cursor is (equal for a bare cursor). An input
// method's pre-edit text stays outside the value.
class TextFieldValue {
    Q_GADGET
    QML_VALUE_TYPE(textFieldValue)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(int selectionStart MEMBER selectionStart CONSTANT)
    Q_PROPERTY(int selectionEnd MEMBER selectionEnd CONSTANT)

public:
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    // The text with the cursor after its last character.
    [[nodiscard]] static TextFieldValue atEnd(QString text);

    bool operator==(const TextFieldValue&) const = default;
};

// What the add-website field shows each time it opens: "https://" with the cursor after it.
[[nodiscard]] const TextFieldValue& initialWebsiteFieldValue();

// Text-field values for QML: `WebsiteFields.initialWebsiteFieldValue`, `WebsiteFields.atEnd(text)`,
// `WebsiteFields.of(text, start, end)` (the selection clamped into the text).
class WebsiteFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tanvex::app::ui::websites::TextFieldValue initialWebsiteFieldValue READ initial CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static TextFieldValue initial() { return initialWebsiteFieldValue(); }
    Q_INVOKABLE static tanvex::app::ui::websites::TextFieldValue atEnd(const QString& text)
    {
        return TextFieldValue::atEnd(text);
    }
    Q_INVOKABLE static tanvex::app::ui::websites::TextFieldValue of(const QString& text, int selectionStart,
                                                                    int selectionEnd);
};

} // namespace tanvex::app::ui::websites
