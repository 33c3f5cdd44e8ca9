#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::common::uikit {

// Layout sizes measured against the window size in dp. On macOS the window is 400 x 800, so the
// narrow, tall forms apply; the others serve larger layouts.
namespace size {

inline constexpr double ButtonHeight = 52.0;
inline constexpr double HorizontalPadding = 16.0;
inline constexpr double MaxContentWidth = 400.0;
inline constexpr double IllustrationFraction = 0.6;

// The smaller side (the height when both are equal).
[[nodiscard]] double minDimension(QSizeF window);
[[nodiscard]] bool isWide(QSizeF window); // smaller side above 600
[[nodiscard]] bool isShort(QSizeF window); // height below 720

// A width inside the horizontal padding: fixed, or none to fill what is available.
struct Width {
    std::optional<double> fixed;
    double padding = 0; // on each side
    bool operator==(const Width&) const = default;
};

// A full-width action button (52 high): fixed min(max, width - 2p) once the window is wider than 500.
[[nodiscard]] Width defaultButtonWidthForButton(QSizeF window, double padding = HorizontalPadding,
                                                double maxWidth = MaxContentWidth);
// A content column: fixed min(max, width - 2p) on wide windows.
[[nodiscard]] Width defaultButtonWidth(QSizeF window, double padding = HorizontalPadding,
                                       double maxWidth = MaxContentWidth);
// Artwork: on wide windows fraction x smaller side (raised to minWidth), without padding.
[[nodiscard]] Width illustrationWidth(QSizeF window, double padding = HorizontalPadding,
                                      double fraction = IllustrationFraction, std::optional<double> minWidth = {});
// A text size on large windows: v x max(1, smaller side / 500 x 0.66) when the smaller side exceeds 500.
[[nodiscard]] double scale(QSizeF window, double textSize);
// A dp value on short windows: d x height / 1080.
[[nodiscard]] double downScaleForShorts(QSizeF window, double value);

} // namespace size

// QML access: `SizeAdaptive.isWide(Qt.size(width, height))`. Widths come as the fixed width, or
// -1 to fill the available width (the padding then applies on each side).
class SizeAdaptive : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static bool isWide(QSizeF window) { return size::isWide(window); }
    Q_INVOKABLE static bool isShort(QSizeF window) { return size::isShort(window); }
    Q_INVOKABLE static double buttonWidth(QSizeF window)
    {
        return size::defaultButtonWidthForButton(window).fixed.value_or(-1);
    }
    Q_INVOKABLE static double contentWidth(QSizeF window)
    {
        return size::defaultButtonWidth(window).fixed.value_or(-1);
    }
    Q_INVOKABLE static double illustrationWidth(QSizeF window, double minWidth = -1)
    {
        return size::illustrationWidth(window, size::HorizontalPadding, size::IllustrationFraction,
                                       minWidth >= 0 ? std::optional(minWidth) : std::nullopt)
            .fixed.value_or(-1);
    }
    Q_INVOKABLE static double contentWidthWith(QSizeF window, double padding, double maxWidth)
    {
        return size::defaultButtonWidth(window, padding, maxWidth).fixed.value_or(-1);
    }
    Q_INVOKABLE static double illustrationWidthWith(QSizeF window, double padding, double fraction, double minWidth)
    {
        return size::illustrationWidth(window, padding, fraction,
                                       minWidth >= 0 ? std::optional(minWidth) : std::nullopt)
            .fixed.value_or(-1);
    }
    Q_INVOKABLE static double scale(QSizeF window, double textSize) { return size::scale(window, textSize); }
    Q_INVOKABLE static double downScaleForShorts(QSizeF window, double value)
    {
        return size::downScaleForShorts(window, value);
    }
};

} // namespace tanvex::common::uikit
