#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace tanvex::common::cupertino {

// The kit's colour scheme: nineteen colours and whether it is the dark one.
class ColorScheme {
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor label MEMBER label CONSTANT)
    Q_PROPERTY(QColor secondaryLabel MEMBER secondaryLabel CONSTANT)
    Q_PROPERTY(QColor tertiaryLabel MEMBER tertiaryLabel CONSTANT)
    Q_PROPERTY(QColor quaternaryLabel MEMBER quaternaryLabel CONSTANT)
    Q_PROPERTY(QColor systemFill MEMBER systemFill CONSTANT)
    Q_PROPERTY(QColor secondarySystemFill MEMBER secondarySystemFill CONSTANT)
    Q_PROPERTY(QColor tertiarySystemFill MEMBER tertiarySystemFill CONSTANT)
    Q_PROPERTY(QColor quaternarySystemFill MEMBER quaternarySystemFill CONSTANT)
    Q_PROPERTY(QColor placeholderText MEMBER placeholderText CONSTANT)
    Q_PROPERTY(QColor separator MEMBER separator CONSTANT)
    Q_PROPERTY(QColor opaqueSeparator MEMBER opaqueSeparator CONSTANT)
    Q_PROPERTY(QColor link MEMBER link CONSTANT)
    Q_PROPERTY(QColor systemGroupedBackground MEMBER systemGroupedBackground CONSTANT)
    Q_PROPERTY(QColor secondarySystemGroupedBackground MEMBER secondarySystemGroupedBackground CONSTANT)
    Q_PROPERTY(QColor tertiarySystemGroupedBackground MEMBER tertiarySystemGroupedBackground CONSTANT)
    Q_PROPERTY(QColor systemBackground MEMBER systemBackground CONSTANT)
    Q_PROPERTY(QColor secondarySystemBackground MEMBER secondarySystemBackground CONSTANT)
    Q_PROPERTY(QColor tertiarySystemBackground MEMBER tertiarySystemBackground CONSTANT)
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)

public:
    QColor accent;
    QColor label;
    QColor secondaryLabel;
    QColor tertiaryLabel;
    QColor quaternaryLabel;
    QColor systemFill;
    QColor secondarySystemFill;
    QColor tertiarySystemFill;
    QColor quaternarySystemFill;
    QColor placeholderText;
    QColor separator;
    QColor opaqueSeparator;
    QColor link;
    QColor systemGroupedBackground;
    QColor secondarySystemGroupedBackground;
    QColor tertiarySystemGroupedBackground;
    QColor systemBackground;
    QColor secondarySystemBackground;
    QColor tertiarySystemBackground;
    bool isDark = false;
};

// The one source of the scheme's defaults: the nineteen light colours, then the nineteen dark
// ones, each in field order (ARGB).
namespace ColorSchemeTokens {
extern const std::array<QRgb, 38> Values;
}

// A new light / dark scheme from the tokens.
[[nodiscard]] ColorScheme lightColorScheme();
[[nodiscard]] ColorScheme darkColorScheme();

// The light scheme in force where no theme provides one (built once per process).
[[nodiscard]] const ColorScheme& defaultColorScheme();

} // namespace tanvex::common::cupertino
