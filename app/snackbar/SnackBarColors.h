#pragma once

#include "common/presentation/snackbar/SnackBarInfo.h"
#include "common/presentation/theme/Color.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// The bubble colour of a message type: bg2 for Info, greenDeep for Success, redDeep for Error.
[[nodiscard]] common::presentation::Color color(common::presentation::SnackBarInfo::Type type);
// The shadow colour of a message type: bg2, greenDeep, and bg1 for Error.
[[nodiscard]] common::presentation::Color shadowColor(common::presentation::SnackBarInfo::Type type);

// The snack bar's questions in QML, as the singleton `SnackBars`:
//   color: SnackBars.color(info.type)
class SnackBarSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SnackBars)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor color(int type);
    Q_INVOKABLE static QColor shadowColor(int type);
    // Whether a value is a message (a SnackBarInfo), not null.
    Q_INVOKABLE static bool present(const QVariant& info);
    // Equal by value, both absent included.
    Q_INVOKABLE static bool same(const QVariant& a, const QVariant& b);
};

} // namespace tanvex::app
