#pragma once

#include "common/core/coroutines/StateFlow.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::auth {

// The editable value of one form field: its text and selection (the cursor is an empty
// selection). The text field reads it and writes every edit back through setValue; the form's
// state follows the text. Qt keeps an input method's pre-edit text outside the value, so there is
// no composition range here. Main thread only.
class EditableTextValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form's state holder")
    Q_PROPERTY(QString text READ text NOTIFY valueChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY valueChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY valueChanged)

public:
    explicit EditableTextValue(QObject* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text.value(); }
    [[nodiscard]] int selectionStart() const { return m_selectionStart; }
    [[nodiscard]] int selectionEnd() const { return m_selectionEnd; }
    // The text alone, as a stream (equal texts are not delivered again).
    [[nodiscard]] coroutines::StateFlow<QString> textFlow() const { return m_text.asStateFlow(); }

    // Sets the value, the selection clamped into the text. valueChanged is emitted also when
    // nothing changed, so a field that showed an edit the filter refused shows the value again.
    Q_INVOKABLE void setValue(const QString& text, int selectionStart, int selectionEnd);
    // The text with the cursor after its last character.
    Q_INVOKABLE void setText(const QString& text);
    // Empty text, the cursor at 0.
    void clear() { setValue(QString(), 0, 0); }

Q_SIGNALS:
    void valueChanged();

private:
    coroutines::MutableStateFlow<QString> m_text;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};

} // namespace tanvex::common::auth
