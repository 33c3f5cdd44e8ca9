#pragma once

#include "common/core/result/Error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tanvex::common::utils {

// Every placeholder "{name}" or "{name('default')}" whose name is a key of `values` is replaced,
// whole, by that value; other placeholders stay.
[[nodiscard]] QString replace(const QString& text, const QHash<QString, QString>& values);

// Start indices of the non-overlapping occurrences of `sub`; fails with InvalidArgument
// "Substring cannot be empty" for an empty `sub`.
[[nodiscard]] Result<QList<qsizetype>> allIndicesOf(const QString& text, const QString& sub);

// Removes every occurrence of any of the literal patterns, in one pass.
[[nodiscard]] QString remove(const QString& text, const QStringList& patterns);

// `pattern` with its one floating-point conversion (%f, %e or %g with optional flags, width and
// precision, "%.2f") filled with `value`, locale-independent; "%%" gives "%". Anything else in
// the pattern, a second conversion included, stays as written: the pattern never reaches a
// printf-style formatter as such.
[[nodiscard]] QString format(const QString& pattern, float value);

// `value` rounded to `decimalDigits` in 32-bit arithmetic (ties to even), written with that many
// digits: formatRounded(0.125f, 2) == "0.12", formatRounded(2.5f, 0) == "2".
[[nodiscard]] QString formatRounded(float value, int decimalDigits);

// A text template filled with texts: "%@" and "%s" take the next argument, "%n$@" and "%n$s"
// the n-th, "%%" gives "%". Every other sequence stays literal, and so does a placeholder
// without an argument. Templates never reach a printf-style formatter.
[[nodiscard]] QString formatTemplate(const QString& templ, const QStringList& args);

} // namespace tanvex::common::utils
