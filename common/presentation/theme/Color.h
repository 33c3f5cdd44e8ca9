#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <functional>

namespace tanvex::common::presentation {

// A 32-bit ARGB colour in sRGB (8 bits per channel), the colour of the theme and the models.
struct Color {
    quint32 argb = 0;

    [[nodiscard]] static constexpr Color fromArgb(quint32 v) { return Color{v}; }
    [[nodiscard]] static Color fromQColor(const QColor& c) { return Color{c.rgba()}; }

    [[nodiscard]] constexpr int alpha() const { return static_cast<int>((argb >> 24) & 0xFF); }
    [[nodiscard]] constexpr int red() const { return static_cast<int>((argb >> 16) & 0xFF); }
    [[nodiscard]] constexpr int green() const { return static_cast<int>((argb >> 8) & 0xFF); }
    [[nodiscard]] constexpr int blue() const { return static_cast<int>(argb & 0xFF); }

    // The same colour with alpha `fraction` (0..1), rounded to the nearest of the 256 steps.
    [[nodiscard]] constexpr Color withAlpha(float fraction) const
    {
        const float clamped = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
        const auto a =
            static_cast<quint32>(clamped * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings): never negative
        return Color{(a << 24) | (argb & 0x00FFFFFFu)};
    }

    [[nodiscard]] QColor toQColor() const { return QColor::fromRgba(argb); }

    friend constexpr bool operator==(Color, Color) = default;
};

// The toolkit's text form of a colour: "Color(r, g, b, a, sRGB IEC61966-2.1)", channels as
// fractions.
[[nodiscard]] QString toString(Color c);

[[nodiscard]] inline size_t qHash(Color c, size_t seed = 0)
{
    return ::qHash(c.argb, seed);
}

} // namespace tanvex::common::presentation

template <>
struct std::hash<tanvex::common::presentation::Color> {
    size_t operator()(tanvex::common::presentation::Color c) const noexcept { return std::hash<quint32>()(c.argb); }
};
