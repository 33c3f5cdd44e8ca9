/*
 * Prints a colour by dividing each channel by 255 and writing the shortest digits that read back
 * as the same float.
 */
#include "common/presentation/theme/Color.h"

#include <charconv>

namespace tanvex::common::presentation {

namespace {

QString floatText(float f)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), f);
    QString s = QString::fromLatin1(buf, static_cast<int>(end - buf));
    // A whole number is written without a point: channel 255 gives "1" and becomes "1.0".
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) {
        s += QStringLiteral(".0");
    }
    return s;
}

} // namespace

QString toString(Color c)
{
    auto f = [](int v) { return floatText(static_cast<float>(v) / 255.0f); };
    return QStringLiteral("Color(%1, %2, %3, %4, sRGB IEC61966-2.1)")
        .arg(f(c.red()), f(c.green()), f(c.blue()), f(c.alpha()));
}

} // namespace tanvex::common::presentation
