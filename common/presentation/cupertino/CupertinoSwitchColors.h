/*
 * Describes the look of a switch in three steps: SwitchColorArgs carries the caller's choices,
 * CupertinoSwitchDefaults::colors completes them from a colour scheme, and the resulting
 * CupertinoSwitchColors answers which colour fits a given state. C++ callers pass the scheme first
 * and may leave out the arguments, while QML callers pass a map of overrides first. Fallbacks are
 * settled when the colours are built, so the lookups by state only select a field.
 */
#pragma once

#include "common/presentation/cupertino/ColorScheme.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// The ten colours of a switch and the choice among them by state.
class CupertinoSwitchColors {
    // A gadget is a value without signals, and its properties are CONSTANT. To recolour a switch,
    // supply a whole new value instead of expecting a change of one field to be noticed.
    Q_GADGET
    QML_VALUE_TYPE(cupertinoSwitchColors)
    Q_PROPERTY(QColor enabledThumbColor MEMBER enabledThumbColor CONSTANT)
    Q_PROPERTY(QColor disabledThumbColor MEMBER disabledThumbColor CONSTANT)
    Q_PROPERTY(QColor checkedTrackColor MEMBER checkedTrackColor CONSTANT)
    Q_PROPERTY(QColor checkedIconColor MEMBER checkedIconColor CONSTANT)
    Q_PROPERTY(QColor uncheckedTrackColor MEMBER uncheckedTrackColor CONSTANT)
    Q_PROPERTY(QColor uncheckedIconColor MEMBER uncheckedIconColor CONSTANT)
    Q_PROPERTY(QColor disabledCheckedTrackColor MEMBER disabledCheckedTrackColor CONSTANT)
    Q_PROPERTY(QColor disabledCheckedIconColor MEMBER disabledCheckedIconColor CONSTANT)
    Q_PROPERTY(QColor disabledUncheckedTrackColor MEMBER disabledUncheckedTrackColor CONSTANT)
    Q_PROPERTY(QColor disabledUncheckedIconColor MEMBER disabledUncheckedIconColor CONSTANT)

public:
    // A default-constructed object holds invalid QColors here; CupertinoSwitchDefaults::colors is
    // what fills in all ten.
    QColor enabledThumbColor;
    QColor disabledThumbColor;
    QColor checkedTrackColor;
    QColor checkedIconColor;
    QColor uncheckedTrackColor;
    QColor uncheckedIconColor;
    QColor disabledCheckedTrackColor;
    QColor disabledCheckedIconColor;
    QColor disabledUncheckedTrackColor;
    QColor disabledUncheckedIconColor;

    // The thumb depends on enabled alone, so toggling the switch does not recolour it.
    Q_INVOKABLE QColor thumbColor(bool enabled) const { return enabled ? enabledThumbColor : disabledThumbColor; }
    Q_INVOKABLE QColor trackColor(bool enabled, bool checked) const
    {
        // Enabled is tested first, then checked: enabled = false with checked = true gives
        // disabledCheckedTrackColor.
        if (enabled) {
            return checked ? checkedTrackColor : uncheckedTrackColor;
        }
        return checked ? disabledCheckedTrackColor : disabledUncheckedTrackColor;
    }
    Q_INVOKABLE QColor iconColor(bool enabled, bool checked) const
    {
        // Same order of tests as trackColor, so track and icon come from the same state when given
        // the same flags.
        if (enabled) {
            return checked ? checkedIconColor : uncheckedIconColor;
        }
        return checked ? disabledCheckedIconColor : disabledUncheckedIconColor;
    }

    // Compares all the colours, so two values built from different arguments are equal if they
    // resolve alike.
    friend bool operator==(const CupertinoSwitchColors&, const CupertinoSwitchColors&) = default;
};

// The arguments of CupertinoSwitchDefaults::colors: each one left out takes its default.
struct SwitchColorArgs {
    // An empty optional differs from a colour that equals the default: a few defaults follow other
    // entries, so an entry left empty can change when another one is set, while a given one stays
    // put.
    std::optional<QColor> enabledThumbColor;
    std::optional<QColor> disabledThumbColor;
    std::optional<QColor> checkedTrackColor;
    std::optional<QColor> checkedIconColor;
    std::optional<QColor> uncheckedTrackColor;
    std::optional<QColor> uncheckedIconColor;
    std::optional<QColor> disabledCheckedTrackColor;
    std::optional<QColor> disabledCheckedIconColor;
    std::optional<QColor> disabledUncheckedTrackColor;
    std::optional<QColor> disabledUncheckedIconColor;
};

// Sizes and colours of the switch.
//   colors: CupertinoSwitchDefaults.colors({ checkedTrackColor: "#fa3b1e" }, CupertinoTheme.colorScheme)
class CupertinoSwitchDefaults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double Width READ width CONSTANT)
    Q_PROPERTY(double Height READ height CONSTANT)
    Q_PROPERTY(double ThumbElevation READ thumbElevation CONSTANT)
    Q_PROPERTY(double ThumbPadding READ thumbPadding CONSTANT)

public:
    // C++ uses these constants directly; QML cannot see static constexpr members and reads them
    // through the properties above.
    static constexpr double Width = 51.0;
    static constexpr double Height = 31.0;
    static constexpr double ThumbElevation = 4.0;
    // Enters DragSpan twice, once for each side: 51 - 2 * 2 - 31 = 16. Changing the width, height
    // or padding therefore also changes how far a drag must go.
    static constexpr double ThumbPadding = 2.0;
    // How far a drag must carry the thumb to request the other value: Width - 2 * ThumbPadding - Height.
    static constexpr double DragSpan = Width - 2 * ThumbPadding - Height;

    using QObject::QObject;

    // The READ accessors of the properties, static because they need no object state.
    [[nodiscard]] static double width() { return Width; }
    [[nodiscard]] static double height() { return Height; }
    [[nodiscard]] static double thumbElevation() { return ThumbElevation; }
    [[nodiscard]] static double thumbPadding() { return ThumbPadding; }

    // The colours for `scheme` with the given arguments; the others take their defaults.
    [[nodiscard]] static CupertinoSwitchColors colors(const ColorScheme& scheme, const SwitchColorArgs& args = {});
    // QML form: `overrides` maps argument names to colours.
    Q_INVOKABLE static tanvex::common::cupertino::CupertinoSwitchColors colors(
        const QVariantMap& overrides, const tanvex::common::cupertino::ColorScheme& scheme);
};

} // namespace tanvex::common::cupertino
