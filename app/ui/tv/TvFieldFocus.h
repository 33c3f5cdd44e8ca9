#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::tv {

// Which field of the TV sign-in form holds the focus and which one takes typing. A field is idle
// (not focused, read-only), focused (read-only: the arrows move on) or editing (typing goes in);
// it becomes editable only when the select key is released on it:
//   TvFieldFocus { id: fieldFocus; itemCount: formState.items.length; method: formState.methodName }
//   AuthInput { readOnly: fieldFocus.editingIndex !== index }
//
// - the field at `index` itself gains the focus: it is the focused one;
// - it loses the focus: it is neither the focused nor the editing one any more;
// - confirm(index): it becomes the editing one (the caller confirms only the focused field);
// - done() (the keyboard's Done): no field is editing;
// - another item count: both start over at -1; another login method: editing starts over.
class TvFieldFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY itemCountChanged)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY indicesChanged)
    Q_PROPERTY(int editingIndex READ editingIndex NOTIFY indicesChanged)

public:
    using QObject::QObject;

    [[nodiscard]] int itemCount() const { return m_itemCount; }
    void setItemCount(int count);
    [[nodiscard]] const QString& method() const { return m_method; }
    void setMethod(const QString& method);
    // -1 when none.
    [[nodiscard]] int focusedIndex() const { return m_focused; }
    [[nodiscard]] int editingIndex() const { return m_editing; }

    // The field at `index` itself gained (`focused`) or lost the focus.
    Q_INVOKABLE void focusChanged(int index, bool focused);
    Q_INVOKABLE void confirm(int index);
    Q_INVOKABLE void done();

Q_SIGNALS:
    void itemCountChanged();
    void methodChanged();
    void indicesChanged();

private:
    void set(int focused, int editing);

    int m_itemCount = 0;
    QString m_method;
    int m_focused = -1;
    int m_editing = -1;
};

} // namespace tanvex::app::ui::tv
