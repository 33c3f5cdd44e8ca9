#include "common/core/utils/SystemLocaleInfo.h"

#include <QHashFunctions>
#include <QLocale>

#include <unicode/uloc.h>

#include <mutex>

namespace tanvex::common::utils {

namespace {
std::mutex g_lock;
PreferredLanguages g_source;

QString icuPart(int32_t (*getter)(const char*, char*, int32_t, UErrorCode*), const QByteArray& locale)
{
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = getter(locale.constData(), buffer, sizeof buffer, &status);
    return U_FAILURE(status) || n <= 0 ? QString() : QString::fromLatin1(buffer, n);
}
} // namespace

SystemLocaleInfo::SystemLocaleInfo(QString c, QString t, QString l)
    : cc(std::move(c)),
      tag(std::move(t)),
      lang(std::move(l)),
      isEnLang(lang.toLower().contains(QLatin1String("en"))),
      isCnLang(lang.toLower().contains(QLatin1String("zh"))),
      normalized(isCnLang ? QStringLiteral("zh") : QStringLiteral("en"))
{
}

size_t qHash(const SystemLocaleInfo& info, size_t seed)
{
    return qHashMulti(seed, info.cc, info.tag, info.lang);
}

QString toString(const SystemLocaleInfo& info)
{
    return QStringLiteral("SystemLocaleInfo(cc=%1, tag=%2, lang=%3)").arg(info.cc, info.tag, info.lang);
}

SystemLocaleInfo systemLocaleInfoFor(const QString& languageTag)
{
    QString bcp47 = languageTag;
    bcp47.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (bcp47.isEmpty() || bcp47 == QLatin1String("C") || bcp47 == QLatin1String("POSIX")) {
        bcp47 = QStringLiteral("en-US");
    }
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(bcp47.toLatin1().constData(), canonical, sizeof canonical, nullptr, &status);
    if (U_FAILURE(status)) {
        canonical[0] = '\0';
    }
    const QByteArray id(canonical);
    const QString lang = icuPart(uloc_getLanguage, id);
    QString cc = icuPart(uloc_getCountry, id);
    if (cc.isEmpty()) {
        cc = QStringLiteral("US");
    }
    return SystemLocaleInfo(cc, QString::fromLatin1(id), lang);
}

void setPreferredLanguages(PreferredLanguages source)
{
    std::lock_guard guard(g_lock);
    g_source = std::move(source);
}

QStringList preferredLanguages()
{
    PreferredLanguages source;
    {
        std::lock_guard guard(g_lock);
        source = g_source;
    }
    return source ? source() : QLocale::system().uiLanguages();
}

SystemLocaleInfo systemLocaleInfo()
{
    const QStringList languages = preferredLanguages();
    return systemLocaleInfoFor(languages.isEmpty() ? QString() : languages.first());
}

} // namespace tanvex::common::utils
