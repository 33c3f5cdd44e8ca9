#include "common/core/utils/StringUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tanvex::common::utils {

QString replace(const QString& text, const QHash<QString, QString>& values)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\w+)(?:\('.*?'\))?\})"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const auto value = values.constFind(m.captured(1));
        if (value == values.constEnd()) {
            continue;
        }
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += *value;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

Result<QList<qsizetype>> allIndicesOf(const QString& text, const QString& sub)
{
    if (sub.isEmpty()) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("Substring cannot be empty"));
    }
    QList<qsizetype> indices;
    for (qsizetype i = text.indexOf(sub); i >= 0; i = text.indexOf(sub, i + sub.size())) {
        indices.append(i);
    }
    return indices;
}

QString remove(const QString& text, const QStringList& patterns)
{
    QStringList escaped;
    for (const QString& p : patterns) {
        if (!p.isEmpty()) {
            escaped.append(QRegularExpression::escape(p));
        }
    }
    if (escaped.isEmpty()) {
        return text;
    }
    QString out = text;
    return out.remove(QRegularExpression(escaped.join(QLatin1Char('|'))));
}

QString format(const QString& pattern, float value)
{
    static const QRegularExpression conversion(QStringLiteral(R"(%([-+ 0#]{0,5})(\d{0,3})(?:\.(\d{1,3}))?([fFeEgG]))"));
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] != QLatin1Char('%')) {
            out += pattern[i++];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        const auto m = conversion.match(pattern, i, QRegularExpression::NormalMatch,
                                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch() || used) {
            out += pattern[i++];
            continue;
        }
        used = true;
        // Rebuilt from the checked parts only.
        const QByteArray directive =
            QByteArrayLiteral("%") + m.captured(1).toLatin1() + m.captured(2).toLatin1() +
            (m.captured(3).isEmpty() ? QByteArray() : QByteArrayLiteral(".") + m.captured(3).toLatin1()) +
            m.captured(4).toLatin1();
        out += QString::asprintf(directive.constData(), double(value));
        i = m.capturedEnd();
    }
    return out;
}

QString formatRounded(float value, int decimalDigits)
{
    const int digits = std::max(0, decimalDigits);
    const float factor = digits == 0 ? 1.0f : float(std::pow(10.0, digits));
    const float product = value * factor;
    const float rounded = std::nearbyint(product) / factor;
    return format(QStringLiteral("%.") + QString::number(digits) + QLatin1Char('f'), rounded);
}

QString formatTemplate(const QString& templ, const QStringList& args)
{
    QString out;
    out.reserve(templ.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < templ.size();) {
        const QChar c = templ[i];
        if (c != QLatin1Char('%') || i + 1 >= templ.size()) {
            out += c;
            ++i;
            continue;
        }
        const QChar d = templ[i + 1];
        if (d == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        if (d == QLatin1Char('@') || d == QLatin1Char('s')) {
            if (next < args.size()) {
                out += args[next++];
            } else {
                out += QStringView(templ).mid(i, 2);
            }
            i += 2;
            continue;
        }
        // Positional form: digits, "$", then "@" or "s".
        qsizetype j = i + 1;
        while (j < templ.size() && templ[j].isDigit() && j - i <= 3) {
            ++j;
        }
        if (j > i + 1 && j + 1 < templ.size() && templ[j] == QLatin1Char('$') &&
            (templ[j + 1] == QLatin1Char('@') || templ[j + 1] == QLatin1Char('s'))) {
            const int position = QStringView(templ).mid(i + 1, j - i - 1).toInt();
            if (position >= 1 && position <= args.size()) {
                out += args[position - 1];
            } else {
                out += QStringView(templ).mid(i, j + 2 - i);
            }
            i = j + 2;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace tanvex::common::utils
