#pragma once

// What the tests of the app's widgets share: the desktop or a TV identity, the English texts (or
// those of another language) for an engine, and readable QString values in test output. Header only: a test that
// includes it links tanvex_app_texts and tanvex_app_resources (as the widgets do).

#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/texts/AppTextsQml.h"
#include "common/core/utils/Platform.h"
#include "tests/support/CaseText.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
inline void PrintTo(const QString& s, std::ostream* os)
{
    tanvex::test::printText(s, os);
}
#endif

namespace tanvex::app::testing {

// The desktop identity, or a TV one.
class TestIdentity final : public common::utils::AppIdentity {
public:
    explicit TestIdentity(bool tv) : m_tv(tv) {}
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    common::utils::ConfigScheme configScheme() const override { return common::utils::StandardConfigScheme{}; }
    common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }
    bool isTv() const override { return m_tv; }

private:
    bool m_tv;
};

inline void useIdentity(bool tv)
{
    common::utils::setIdentity(std::make_shared<TestIdentity>(tv));
}

// The English default texts of the app's keys (a key without one shows itself).
inline void useEnglishTexts(QQmlEngine& engine)
{
    static const QHash<QString, QString> english = [] {
        QHash<QString, QString> table;
        for (const auto& [entry, text] : testStrings()) {
            table.insert(QString(key(entry)), text);
        }
        return table;
    }();
    AppTextsQml::provideFor(&engine, LocaleResTextResolver([](const QString& k, const QString&, const QStringList&) {
        return english.value(k, k);
    }));
}

// The texts of `language` ("en", "zh") as the source's text files give them, by key
// (app/resources/texts/<language>.json, found through TANVEX_SOURCE_DIR, which the test main sets);
// a key without one shows itself.
[[nodiscard]] inline QHash<QString, QString> textsOf(const QString& language)
{
    QHash<QString, QString> table;
    QFile file(qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/app/resources/texts/") + language +
               QStringLiteral(".json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            table.insert(it.key(), it.value().toString());
        }
    }
    return table;
}

inline void useTexts(QQmlEngine& engine, const QString& language)
{
    const QHash<QString, QString> table = textsOf(language);
    AppTextsQml::provideFor(&engine, LocaleResTextResolver([table](const QString& k, const QString&,
                                                                   const QStringList&) { return table.value(k, k); }));
}

} // namespace tanvex::app::testing
