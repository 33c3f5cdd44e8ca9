#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app {

// The app's pictures for QML, as the singleton `AppImages`; `AppImage` uses it:
//   AppImage { file: "splash" }                          // one fixed AppFiles key per item
//   Image { source: AppImages.source("ic_warning") }
// The engine needs the image loader's provider (common::images::ImageProvider) under its id.
class AppImagesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppImages)
    QML_SINGLETON

public:
    explicit AppImagesQml(QObject* parent = nullptr) : QObject(parent) {}

    // imageResourceUrl of the AppFiles entry with this key; for a text that is no entry's key an
    // empty address (the image shows nothing) and a warning.
    Q_INVOKABLE QUrl source(const QString& key) const;
};

} // namespace tanvex::app
