#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::icons {

// Gives QML the country flags, drawn at the requested size in device pixels:
//   Image { source: Flags.source(model.countryCode); sourceSize: Qt.size(21 * dpr, 15 * dpr) }
// A request with one side set keeps the flag's 21 : 15 shape, one with none gives 21 × 15. A
// code without a flag gives no picture. Register it beside the other image providers with
//   engine.addImageProvider(FlagImageProvider::Id, new FlagImageProvider);
class FlagImageProvider final : public QQuickImageProvider {
public:
    static inline const QString Id = QStringLiteral("flags");

    FlagImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// QML access to the flags: `Flags.source(code)` is "image://flags/<code>" for a code the flag
// lookup has an image for and "" for any other, so that callers draw no flag (or their own
// fallback).
class Flags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString source(const QString& code);
};

} // namespace tanvex::common::icons
