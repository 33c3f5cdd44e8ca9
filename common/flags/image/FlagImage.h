#pragma once

#include "common/flags/image/PathData.h"

#include <QRgb>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

namespace tanvex::common::flags {

// A point of the viewport, as 32-bit floats like all flag coordinates.
struct FlagPoint {
    float x = 0;
    float y = 0;

    friend bool operator==(const FlagPoint&, const FlagPoint&) = default;
};

enum class FillRule : quint8 { NonZero, EvenOdd };
enum class StrokeCap : quint8 { Butt, Round, Square };
enum class StrokeJoin : quint8 { Miter, Round, Bevel };

// A solid-colour brush; colours are ARGB.
struct SolidBrush {
    QRgb color = 0;

    friend bool operator==(const SolidBrush&, const SolidBrush&) = default;
};

struct GradientStop {
    float offset = 0;
    QRgb color = 0;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A linear gradient from `start` to `end` in viewport units, clamped: points at or before the
// start take the first stop's colour, points at or past the end the last stop's.
struct LinearGradientBrush {
    std::vector<GradientStop> stops;
    FlagPoint start;
    FlagPoint end;

    friend bool operator==(const LinearGradientBrush&, const LinearGradientBrush&) = default;
};

using FlagBrush = std::variant<SolidBrush, LinearGradientBrush>;

// One filled (and stroked) path. The stroke is drawn over the fill; miterLimit is SVG's ratio of
// miter length to stroke width.
struct FlagLayer {
    std::vector<PathNode> path;
    FillRule fillRule = FillRule::EvenOdd;
    FlagBrush fill = SolidBrush{};
    float fillAlpha = 1;
    FlagBrush stroke = SolidBrush{};
    float strokeAlpha = 1;
    float strokeWidth = 1;
    StrokeCap strokeCap = StrokeCap::Butt;
    StrokeJoin strokeJoin = StrokeJoin::Miter;
    float miterLimit = 4;

    friend bool operator==(const FlagLayer&, const FlagLayer&) = default;
};

// A run of consecutive layers. It clips nothing and moves nothing, so it draws exactly as its
// layers would without it; groups are never nested.
struct FlagGroup {
    std::vector<FlagLayer> layers;

    friend bool operator==(const FlagGroup&, const FlagGroup&) = default;
};

using FlagNode = std::variant<FlagLayer, FlagGroup>;

// An immutable vector image: layers and groups, bottom to top, on a viewport that is scaled onto
// whatever area the image is drawn into (its default size in dp when nobody sets one). Flag
// images are never tinted.
struct FlagImage {
    QString name;
    QSizeF defaultSize;
    QSizeF viewport;
    bool autoMirror = false;
    std::vector<FlagNode> content;

    // The layers in drawing order, those inside groups included.
    [[nodiscard]] std::vector<const FlagLayer*> layers() const;
    [[nodiscard]] int layerCount() const;

    friend bool operator==(const FlagImage&, const FlagImage&) = default;
};

} // namespace tanvex::common::flags
