#pragma once

#include "common/presentation/images/ImageData.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::settings {

// The Material icon SVG at `resource` as a picture of 96 × 96 pixels (an empty one when it cannot
// be read).
[[nodiscard]] common::images::ImageData svgIconPicture(const QString& resource);

// The pictures of the platform's settings rows, for QML.
class PlatformSettingsIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The Material "Power" icon (24 × 24), drawn once and kept for the life of the process; black,
    // so that any tint can replace its colour.
    [[nodiscard]] static const common::images::ImageData& powerIcon();

    Q_INVOKABLE static QVariant power() { return QVariant::fromValue(powerIcon()); }
};

} // namespace tanvex::app::ui::settings
