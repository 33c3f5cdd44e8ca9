#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tanvex::common::utils {

// Facts of the system locale. isEnLang, isCnLang and normalized follow from `lang`; equality and
// hash cover cc, tag and lang only.
struct SystemLocaleInfo {
    SystemLocaleInfo(QString cc, QString tag, QString lang);

    QString cc; // region code
    QString tag; // locale identifier
    QString lang; // language code
    bool isEnLang; // lang contains "en" (ignoring case)
    bool isCnLang; // lang contains "zh" (ignoring case)
    QString normalized; // "zh" when isCnLang, else "en"

    bool operator==(const SystemLocaleInfo& o) const { return cc == o.cc && tag == o.tag && lang == o.lang; }
};

[[nodiscard]] size_t qHash(const SystemLocaleInfo& info, size_t seed = 0);
// "SystemLocaleInfo(cc=..., tag=..., lang=...)".
[[nodiscard]] QString toString(const SystemLocaleInfo& info);

// The locale of the user's first preferred language, built anew on each call.
[[nodiscard]] SystemLocaleInfo systemLocaleInfo();
// The facts of one language tag ("zh-Hans-CN", "en_US", "de"): region "US" when it has none.
[[nodiscard]] SystemLocaleInfo systemLocaleInfoFor(const QString& languageTag);

// The user's preferred languages, first choice first. By default the system locale's UI
// languages; tests put a fixed list in place (an empty function restores the default).
using PreferredLanguages = std::function<QStringList()>;
void setPreferredLanguages(PreferredLanguages source);
[[nodiscard]] QStringList preferredLanguages();

} // namespace tanvex::common::utils
