/*
 * Builds the light and dark colour schemes from one flat table of ARGB values. Both go through
 * fromTokens, which reads nineteen consecutive entries from a start offset and assigns them to
 * fields by position. The order of the table and the order of those assignments must change
 * together, or colours land in the wrong fields with no compile error.
 */
#include "common/presentation/cupertino/ColorScheme.h"

namespace tanvex::common::cupertino {

namespace ColorSchemeTokens {
const std::array<QRgb, 38> Values = {
    // light
    0xFF007AFF,
    0xFF000000,
    0x993C3C43,
    0x4C3C3C43,
    0x2D3C3C43,
    0x5B787880,
    0x51787880,
    0x3D767680,
    0x2D767680,
    0x4C3C3C43,
    0x493C3C43,
    0xFFC6C6C8,
    0xFF007AFF,
    0xFFF2F2F7,
    0xFFFFFFFF,
    0xFFF2F2F7,
    0xFFFFFFFF,
    0xFFF2F2F7,
    0xFFFFFFFF,
    // dark
    0xFF0A84FF,
    0xFFFFFFFF,
    0x99EBEBF5,
    0x4CEBEBF5,
    0x28EBEBF5,
    0x5B787880,
    0x51787880,
    0x3D767680,
    0x2D767680,
    0x4CEBEBF5,
    0x99545458,
    0xFF38383A,
    0xFF0984FF,
    0xFF000000,
    0xFF1C1C1E,
    0xFF2C2C2E,
    0xFF000000,
    0xFF1C1C1E,
    0xFF2C2C2E,
};
} // namespace ColorSchemeTokens

namespace {

ColorScheme fromTokens(std::size_t offset, bool dark)
{
    const auto& t = ColorSchemeTokens::Values;
    // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would drop: 0x993C3C43
    // stays at alpha 0x99, 60 percent, instead of turning opaque.
    auto c = [&](std::size_t i) { return QColor::fromRgba(t[offset + i]); };
    ColorScheme s;
    s.accent = c(0);
    s.label = c(1);
    s.secondaryLabel = c(2);
    s.tertiaryLabel = c(3);
    s.quaternaryLabel = c(4);
    s.systemFill = c(5);
    s.secondarySystemFill = c(6);
    s.tertiarySystemFill = c(7);
    s.quaternarySystemFill = c(8);
    s.placeholderText = c(9);
    s.separator = c(10);
    s.opaqueSeparator = c(11);
    s.link = c(12);
    s.systemGroupedBackground = c(13);
    s.secondarySystemGroupedBackground = c(14);
    s.tertiarySystemGroupedBackground = c(15);
    s.systemBackground = c(16);
    s.secondarySystemBackground = c(17);
    s.tertiarySystemBackground = c(18);
    s.isDark = dark;
    return s;
}

} // namespace

ColorScheme lightColorScheme()
{
    return fromTokens(0, false);
}

ColorScheme darkColorScheme()
{
    // The dark block starts right after the light entries 0 to 18, so a colour added to the scheme
    // moves this offset too.
    return fromTokens(19, true);
}

const ColorScheme& defaultColorScheme()
{
    static const ColorScheme scheme = lightColorScheme();
    return scheme;
}

} // namespace tanvex::common::cupertino
