#pragma once

#include "common/core/coroutines/CoroutineScope.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::websites {

// Work of a QML element that ends with it: each call starts a task of its own on the kit's
// clock, and destroying the scope (with its element) cancels what has not run yet.
//   TaskScope { id: tasks }
//   tasks.runAfter(50, () => editing = false)
class TaskScope : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TaskScope(QObject* parent = nullptr);
    ~TaskScope() override;

    // Calls `callback` (a function) once, `ms` from now.
    Q_INVOKABLE void runAfter(int ms, const QJSValue& callback);

private:
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app::ui::websites
