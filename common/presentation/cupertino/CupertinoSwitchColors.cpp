/*
 * Resolves the colours of a switch from optional arguments and a colour scheme. The QML overload
 * turns its map into SwitchColorArgs and hands over to the first overload, so both forms share one
 * set of defaults. Some defaults are taken from colours resolved a few lines earlier, so the order
 * of the assignments matters.
 */
#include "common/presentation/cupertino/CupertinoSwitchColors.h"

#include "common/presentation/cupertino/CupertinoTheme.h"

namespace tanvex::common::cupertino {

CupertinoSwitchColors CupertinoSwitchDefaults::colors(const ColorScheme& scheme, const SwitchColorArgs& a)
{
    CupertinoSwitchColors c;
    c.enabledThumbColor = a.enabledThumbColor.value_or(QColor::fromRgba(0xFFFFFFFF));
    // Follows the resolved enabled colour, so overriding only enabledThumbColor recolours the
    // disabled thumb too.
    c.disabledThumbColor = a.disabledThumbColor.value_or(c.enabledThumbColor);
    const QColor systemGreen = QColor::fromRgba(scheme.isDark ? 0xFF30D158 : 0xFF34C759);
    c.checkedTrackColor = a.checkedTrackColor.value_or(systemGreen);
    c.checkedIconColor = a.checkedIconColor.value_or(scheme.opaqueSeparator);
    c.uncheckedTrackColor = a.uncheckedTrackColor.value_or(withAlpha(QColor::fromRgba(0xFF7F7F7F), 0.33));
    c.uncheckedIconColor = a.uncheckedIconColor.value_or(c.checkedIconColor);
    // withAlpha replaces the alpha instead of scaling it: an opaque or a translucent checked track
    // both end at 84 of 255 (0.33 * 255 = 84.15, rounded).
    c.disabledCheckedTrackColor = a.disabledCheckedTrackColor.value_or(withAlpha(c.checkedTrackColor, 0.33));
    c.disabledCheckedIconColor = a.disabledCheckedIconColor.value_or(c.checkedIconColor);
    c.disabledUncheckedTrackColor = a.disabledUncheckedTrackColor.value_or(c.uncheckedTrackColor);
    c.disabledUncheckedIconColor = a.disabledUncheckedIconColor.value_or(c.checkedIconColor);
    return c;
}

CupertinoSwitchColors CupertinoSwitchDefaults::colors(const QVariantMap& overrides, const ColorScheme& scheme)
{
    auto get = [&](const char* name) -> std::optional<QColor> {
        auto it = overrides.find(QString::fromLatin1(name));
        // Only an absent key takes the default; a key that is present counts as given. Names other
        // than the ten below are never looked up, so they have no effect.
        if (it == overrides.end()) {
            return std::nullopt;
        }
        return it->value<QColor>();
    };
    SwitchColorArgs a;
    a.enabledThumbColor = get("enabledThumbColor");
    a.disabledThumbColor = get("disabledThumbColor");
    a.checkedTrackColor = get("checkedTrackColor");
    a.checkedIconColor = get("checkedIconColor");
    a.uncheckedTrackColor = get("uncheckedTrackColor");
    a.uncheckedIconColor = get("uncheckedIconColor");
    a.disabledCheckedTrackColor = get("disabledCheckedTrackColor");
    a.disabledCheckedIconColor = get("disabledCheckedIconColor");
    a.disabledUncheckedTrackColor = get("disabledUncheckedTrackColor");
    a.disabledUncheckedIconColor = get("disabledUncheckedIconColor");
    return colors(scheme, a);
}

} // namespace tanvex::common::cupertino
