/*
 * Gives tabs a hash and gives tabs and tab row looks a text form. The private helpers fix how
 * floats, booleans and colour functions are written, so both text forms agree.
 */
#include "common/presentation/tabs/TabInfo.h"

namespace tanvex::common::presentation {

namespace {

QString floatText(float f)
{
    // Nine significant digits tell any two floats apart. A whole number gets a fraction, so 20
    // becomes "20.0", while "1e+10" stays as it is.
    QString s = QString::number(static_cast<double>(f), 'g', 9);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) {
        s += QStringLiteral(".0");
    }
    return s;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString providerText(const ColorProvider& p)
{
    // Writes the address of the shared function in hexadecimal without calling it; an empty
    // provider gives 0.
    return QStringLiteral("ColorProvider@%1").arg(reinterpret_cast<quintptr>(p.identity()), 0, 16);
}

} // namespace

size_t qHash(const TabInfo& tab, size_t seed)
{
    // Unsigned 32-bit arithmetic, so overflow simply wraps. The seed enters only at the end.
    quint32 h = static_cast<quint32>(text::qHash(tab.text));
    h = h * 31u + static_cast<quint32>(tab.type.hash());
    h = h * 31u + (tab.selected ? 1231u : 1237u);
    h = h * 31u + static_cast<quint32>(tab.image.hash());
    h = h * 31u + static_cast<quint32>(::qHash(tab.imageSize));
    h = h * 31u + (tab.enabled ? 1231u : 1237u);
    h = h * 31u + tab.tint.argb;
    return ::qHash(h, seed);
}

QString toString(const TabInfo& tab)
{
    return QStringLiteral("TabInfo(text=%1, type=%2, selected=%3, image=%4, imageSize=%5, enabled=%6, tint=%7)")
        .arg(text::toString(tab.text), tab.type.toString(), boolText(tab.selected), tab.image.toString(),
             floatText(tab.imageSize), boolText(tab.enabled), toString(tab.tint));
}

QString toString(const TabsAppearanceInfo& info)
{
    return QStringLiteral(
               "TabsAppearanceInfo(mainTypography=%1, horizontalPadding=%2, cornerRadius=%3, containerColor=%4, "
               "pressedContainerColor=%5, verticalPadding=%6, unselectedTypography=%7)")
        .arg(info.mainTypography.toString(), floatText(info.horizontalPadding), floatText(info.cornerRadius),
             providerText(info.containerColor), providerText(info.pressedContainerColor),
             floatText(info.verticalPadding), info.unselectedTypography.toString());
}

} // namespace tanvex::common::presentation
