#include "common/presentation/theme/AppColors.h"

#include <QStringList>

namespace tanvex::common::presentation {

QString toString(const AppColors& a)
{
    QStringList parts;
    parts << QStringLiteral("grey1=") + toString(a.grey1);
    parts << QStringLiteral("grey2=") + toString(a.grey2);
    parts << QStringLiteral("grey3=") + toString(a.grey3);
    parts << QStringLiteral("grey4=") + toString(a.grey4);
    parts << QStringLiteral("white=") + toString(a.white);
    parts << QStringLiteral("black=") + toString(a.black);
    parts << QStringLiteral("black2=") + toString(a.black2);
    parts << QStringLiteral("bg1=") + toString(a.bg1);
    parts << QStringLiteral("bg2=") + toString(a.bg2);
    parts << QStringLiteral("bg3=") + toString(a.bg3);
    parts << QStringLiteral("bg4=") + toString(a.bg4);
    parts << QStringLiteral("text1=") + toString(a.text1);
    parts << QStringLiteral("text2=") + toString(a.text2);
    parts << QStringLiteral("divider=") + toString(a.divider);
    parts << QStringLiteral("accent1=") + toString(a.accent1);
    parts << QStringLiteral("accent1Variant=") + toString(a.accent1Variant);
    parts << QStringLiteral("accent2=") + toString(a.accent2);
    parts << QStringLiteral("accent2Variant=") + toString(a.accent2Variant);
    parts << QStringLiteral("orangeLight=") + toString(a.orangeLight);
    parts << QStringLiteral("error=") + toString(a.error);
    parts << QStringLiteral("gradient1Start=") + toString(a.gradient1Start);
    parts << QStringLiteral("gradient1End=") + toString(a.gradient1End);
    parts << QStringLiteral("gradient2Start=") + toString(a.gradient2Start);
    parts << QStringLiteral("gradient2End=") + toString(a.gradient2End);
    parts << QStringLiteral("bgAccent=") + toString(a.bgAccent);
    parts << QStringLiteral("bannerExpiredTint=") + toString(a.bannerExpiredTint);
    parts << QStringLiteral("greenDeep=") + toString(a.greenDeep);
    parts << QStringLiteral("redDeep=") + toString(a.redDeep);
    parts << QStringLiteral("green1=") + toString(a.green1);
    return QStringLiteral("AppColors(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

size_t qHash(const AppColors& a, size_t seed)
{
    const Color fields[] = {
        a.grey1,
        a.grey2,
        a.grey3,
        a.grey4,
        a.white,
        a.black,
        a.black2,
        a.bg1,
        a.bg2,
        a.bg3,
        a.bg4,
        a.text1,
        a.text2,
        a.divider,
        a.accent1,
        a.accent1Variant,
        a.accent2,
        a.accent2Variant,
        a.orangeLight,
        a.error,
        a.gradient1Start,
        a.gradient1End,
        a.gradient2Start,
        a.gradient2End,
        a.bgAccent,
        a.bannerExpiredTint,
        a.greenDeep,
        a.redDeep,
        a.green1,
    };
    quint32 h = 0;
    bool first = true;
    for (Color f : fields) {
        h = first ? f.argb : h * 31u + f.argb;
        first = false;
    }
    return ::qHash(h, seed);
}

QString hex(Color color)
{
    return QStringLiteral("#%1").arg(color.argb, 8, 16, QLatin1Char('0'));
}

Result<Color> ColorHex(const QString& text)
{
    const QString digits = text.mid(1);
    auto bad = [&]() {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("For input string: \"%1\"").arg(digits));
    };
    if (digits.isEmpty()) {
        return bad();
    }
    // Up to 64 bits are read; beyond them only leading zeros may stand.
    int firstSignificant = 0;
    while (firstSignificant < digits.size() - 1 && digits[firstSignificant] == QLatin1Char('0')) {
        ++firstSignificant;
    }
    const bool tooLarge = digits.size() - firstSignificant > 16;
    quint64 value = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const QChar ch = digits[i];
        int d = -1;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            d = ch.unicode() - '0';
        } else if (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')) {
            d = ch.unicode() - 'a' + 10;
        } else if (ch >= QLatin1Char('A') && ch <= QLatin1Char('F')) {
            d = ch.unicode() - 'A' + 10;
        }
        if (d < 0) {
            return bad();
        }
        value = (value << 4) | static_cast<quint64>(d);
    }
    if (tooLarge) {
        return bad();
    }
    return Color::fromArgb(static_cast<quint32>(value & 0xFFFFFFFFu));
}

std::optional<Color> parseColorValue(const std::optional<QString>& text)
{
    const QString t = text.value_or(QString()).trimmed();
    if (!t.startsWith(QLatin1Char('#'))) {
        return std::nullopt;
    }
    auto c = ColorHex(t);
    if (!c) {
        return std::nullopt;
    }
    return *c;
}

namespace {

std::optional<std::vector<Color>> colorList(const QString& inside)
{
    std::vector<Color> colors;
    QStringList parts;
    for (const QString& part : inside.split(QLatin1Char(','))) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) {
            parts << p;
        }
    }
    if (parts.size() < 2) {
        return std::nullopt;
    }
    for (const QString& p : parts) {
        auto c = parseColorValue(p);
        if (!c) {
            return std::nullopt;
        }
        colors.push_back(*c);
    }
    return colors;
}

} // namespace

std::optional<Brush> parseBrushValue(const std::optional<QString>& text)
{
    const QString t = text.value_or(QString()).trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    for (const auto& [prefix, direction] :
         {std::pair{QStringLiteral("horizontal("), LinearGradient::Direction::Horizontal},
          std::pair{QStringLiteral("vertical("), LinearGradient::Direction::Vertical}}) {
        if (t.startsWith(prefix) && t.endsWith(QLatin1Char(')'))) {
            auto colors = colorList(t.mid(prefix.size(), t.size() - prefix.size() - 1));
            if (!colors) {
                return std::nullopt;
            }
            return LinearGradient{std::move(*colors), direction};
        }
    }
    if (auto c = parseColorValue(t)) {
        return SolidColor{*c};
    }
    return std::nullopt;
}

QString AppColorsQml::hex(const QColor& color)
{
    return presentation::hex(Color::fromQColor(color));
}

QColor AppColorsQml::parseColor(const QString& text)
{
    auto c = parseColorValue(text);
    return c ? c->toQColor() : QColor();
}

QVariant AppColorsQml::parseBrush(const QString& text)
{
    auto b = parseBrushValue(text);
    return b ? QVariant::fromValue(BrushValue(*b)) : QVariant();
}

BrushValue AppColorsQml::gradient1Brush()
{
    return BrushValue(AppColors::Default.gradient1Brush());
}

BrushValue AppColorsQml::gradient2Brush()
{
    return BrushValue(AppColors::Default.gradient2Brush());
}

BrushValue AppColorsQml::greenGradient1()
{
    return BrushValue(AppColors::greenGradient1());
}

} // namespace tanvex::common::presentation
