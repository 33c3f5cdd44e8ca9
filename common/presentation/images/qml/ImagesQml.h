#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::images {

// Image values for QML, as the singleton `Images` (C++ code builds them with ImageData):
//   DataImage { imageData: Images.vectorIcon("Close") }               // AppVectorIcons, default tint
//   DataImage { imageData: Images.resource("ic_warning", "common_xpl") }
class ImagesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Images)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariant resource(const QString& resId, const QString& resolverId = QStringLiteral("common"));
    Q_INVOKABLE static QVariant web(const QString& url);
    // A vector icon by name, tinted with `hex` ("#AARRGGBB"; empty: its own colours).
    Q_INVOKABLE static QVariant vector(const QString& name, const QString& hex = QString());
    // The image value of the AppVectorIcons entry named `key`, with its default tint; a name
    // that is no entry gives a value that draws nothing.
    Q_INVOKABLE static QVariant vectorIcon(const QString& key);
    Q_INVOKABLE static QVariant bytes(const QByteArray& encoded);
    // Whether two image values are equal (both absent included).
    Q_INVOKABLE static bool same(const QVariant& a, const QVariant& b);
};

} // namespace tanvex::common::images
