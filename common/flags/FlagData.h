#pragma once

#include "common/flags/image/FlagImage.h"

#include <QStringView>

#include <span>
#include <string_view>

// How a flag image is written down: one row per layer, bottom to top, in the notation of the
// flag's description. Path data is text, colours are "#RRGGBB" or "#AARRGGBB" (alpha first), a
// gradient is its top colour, its bottom colour and, where the description places it, its span;
// otherwise the box rule places it over the layer's own path. Rows that read groupBegins and
// groupEnds enclose a group. Colours and spans are checked when the program is compiled, path
// data when the image is built (see buildFlag).
namespace tanvex::common::flags::rows {

namespace detail {
// Not constexpr on purpose: reaching it while compiling a colour is a compile error.
void invalidColour(const char* why);

consteval unsigned hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    invalidColour("a colour has a character that is no hexadecimal digit");
    return 0;
}
} // namespace detail

// "#RRGGBB" (opaque) or "#AARRGGBB" as ARGB.
consteval QRgb colour(std::string_view text)
{
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        detail::invalidColour("a colour is written #RRGGBB or #AARRGGBB");
    }
    QRgb value = 0;
    for (char c : text.substr(1)) {
        value = value * 16 + detail::hexDigit(c);
    }
    return text.size() == 7 ? 0xFF000000u | value : value;
}

struct Span {
    FlagPoint start;
    FlagPoint end;
};
// "y top–bottom at x": from (x, top) to (x, bottom).
consteval Span spanY(double top, double bottom, double x)
{
    return Span{{static_cast<float>(x), static_cast<float>(top)}, {static_cast<float>(x), static_cast<float>(bottom)}};
}
// "from (x0, y0) to (x1, y1)".
consteval Span spanFrom(double x0, double y0, double x1, double y1)
{
    return Span{{static_cast<float>(x0), static_cast<float>(y0)}, {static_cast<float>(x1), static_cast<float>(y1)}};
}

struct Fill {
    bool isGradient = true;
    QRgb first = 0; // stop 0, or the solid colour
    QRgb second = 0; // stop 1
    bool placed = false; // false: the box rule places the gradient
    Span span{};
    // A gradient of other stops than (0, first) and (1, second): these, in their order.
    const GradientStop* stops = nullptr;
    size_t stopCount = 0;
};
// A two-stop linear gradient, first colour at the start (the top), clamped.
consteval Fill gradient(std::string_view top, std::string_view bottom)
{
    return Fill{true, colour(top), colour(bottom), false, {}};
}
consteval Fill gradient(std::string_view first, std::string_view second, Span span)
{
    return Fill{true, colour(first), colour(second), true, span};
}
// A gradient of the stops given, in their order (positions need not rise), over its span.
template <size_t N>
consteval Fill gradient(const GradientStop (&stops)[N], Span span)
{
    return Fill{.isGradient = true, .placed = true, .span = span, .stops = stops, .stopCount = N};
}
consteval Fill solid(std::string_view c)
{
    return Fill{false, colour(c), 0, false, {}};
}

// A visible stroke (solid colour); every other layer has the transparent stroke of width 1. The
// cap is butt unless given.
struct Stroke {
    QRgb colour = 0;
    float width = 1;
    StrokeCap cap = StrokeCap::Butt;
};
consteval Stroke stroke(std::string_view c, double width, StrokeCap cap = StrokeCap::Butt)
{
    return Stroke{colour(c), static_cast<float>(width), cap};
}
inline constexpr StrokeCap RoundCap = StrokeCap::Round;

inline constexpr FillRule EvenOdd = FillRule::EvenOdd;
inline constexpr FillRule NonZero = FillRule::NonZero;

struct Row {
    enum class Kind : quint8 { Layer, GroupBegins, GroupEnds, Rows };
    Kind kind = Kind::Layer;
    std::string_view path;
    Fill fill{};
    FillRule rule = FillRule::EvenOdd;
    float fillAlpha = 1;
    float strokeAlpha = 1;
    Stroke stroke{};
    const Row* rows = nullptr; // Kind::Rows: rows shared by several flags, drawn in their place
    size_t rowCount = 0;
};

constexpr Row layer(std::string_view path, Fill fill, FillRule rule)
{
    return Row{.path = path, .fill = fill, .rule = rule};
}
// A layer whose fill and stroke alphas are not 1.
constexpr Row layer(std::string_view path, Fill fill, FillRule rule, double fillAlpha, double strokeAlpha = 1)
{
    return Row{.path = path,
               .fill = fill,
               .rule = rule,
               .fillAlpha = static_cast<float>(fillAlpha),
               .strokeAlpha = static_cast<float>(strokeAlpha)};
}
// A layer with a visible stroke.
constexpr Row layer(std::string_view path, Fill fill, FillRule rule, Stroke s)
{
    return Row{.path = path, .fill = fill, .rule = rule, .stroke = s};
}
// A layer with a visible stroke whose alpha is not 1.
constexpr Row layer(std::string_view path, Fill fill, FillRule rule, Stroke s, double strokeAlpha)
{
    return Row{.path = path, .fill = fill, .rule = rule, .strokeAlpha = static_cast<float>(strokeAlpha), .stroke = s};
}

inline constexpr Row groupBegins{.kind = Row::Kind::GroupBegins};
inline constexpr Row groupEnds{.kind = Row::Kind::GroupEnds};

// Shared rows drawn in place, as if written out here.
template <size_t N>
constexpr Row shared(const Row (&rows)[N])
{
    return Row{.kind = Row::Kind::Rows, .rows = rows, .rowCount = N};
}

// Layer 1 of every flag: the light field.
inline constexpr Row baseLayer = layer("M0 0 h21 v15 h-21 Z", gradient("#FFFFFF", "#F0F0F0"), EvenOdd);

// The Union Jack in the canton x 0–9, y 0–7, straight on the flag's own blue: the white saltire
// (running out over the top and left edges, 0.5 past the canton on the right and below), the red
// saltire, the white cross with arms 2 wide and the red cross.
inline constexpr Row unionJackCanton[] = {
    layer("M3 3.23 L-1.3516 -0.5 L0.6602 -0.5 L4.1602 2 L4.8566 2 L9.5 -0.9021 L9.5 0.25 "
          "C9.5 0.5525 9.3331 0.8765 9.0822 1.0558 L6 3.2573 L6 3.77 L9.1372 6.4591 "
          "C9.5993 6.8552 9.341 7.5 8.75 7.5 C8.5048 7.5 8.2053 7.4039 8.0009 7.258 L4.8398 5 L4.1434 5 "
          "L-0.5 7.9021 L-0.5 6.2427 L3 3.7427 L3 3.23 Z",
          gradient("#FFFFFF", "#F0F0F0"), NonZero),
    layer("M3.5 3 L0 0 L0.5 0 L4 2.5 L5 2.5 L9 0 L9 0.25 C9 0.3881 8.9135 0.5618 8.7915 0.6489 L5.5 3 L5.5 4 "
          "L8.8118 6.8387 C8.9158 6.9278 8.884 7 8.75 7 L8.75 7 C8.6119 7 8.4135 6.9382 8.2915 6.8511 L5 4.5 "
          "L4 4.5 L0 7 L0 6.5 L3.5 4 L3.5 3 Z",
          gradient("#DB1E36", "#D51931"), EvenOdd),
    layer("M0 2.5 L0 4.5 L3.5 4.5 L3.5 7.0046 C3.5 7.2782 3.714 7.5 4.0047 7.5 L4.9953 7.5 "
          "C5.274 7.5 5.5 7.2842 5.5 7.0046 L5.5 4.5 L9.0095 4.5 C9.2804 4.5 9.5 4.286 9.5 3.9953 L9.5 3.0047 "
          "C9.5 2.726 9.2849 2.5 9.0095 2.5 L5.5 2.5 L5.5 0 L3.5 0 L3.5 2.5 L0 2.5 Z",
          gradient("#FFFFFF", "#F0F0F0"), EvenOdd),
    layer("M0 3 l4 0 l0 -0.5 l0 -2.5 l1 0 l0 2.5 l0 0.5 l4 0 l0 1 l-4 0 l0 0.5 l0 2.5 l-1 0 l0 -2.5 l0 -0.5 "
          "l-4 0 Z",
          gradient("#DB1E36", "#D51931"), EvenOdd),
};

} // namespace tanvex::common::flags::rows

namespace tanvex::common::flags {

// The image of a flag's rows: name and frame (21 × 15 dp on a 21 × 15 viewport), then the
// layers and groups in order, each layer with its brushes, rule, alphas and the stroke defaults
// (width 1, butt cap, miter join, miter limit 4). Path data that does not parse is a programming
// error: the process stops with the flag, the layer and the reason.
[[nodiscard]] FlagImage buildFlag(QStringView name, std::span<const rows::Row> rows);

} // namespace tanvex::common::flags
