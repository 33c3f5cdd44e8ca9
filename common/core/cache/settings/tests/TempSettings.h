#pragma once

// Test support for code over the settings store: a store over an INI file in a temporary folder,
// the file's lines as written, and a way to run tasks to their end on the virtual clock.
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace tanvex::common::settings::testing {

class TempSettings : public ::testing::Test {
public:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    template <class T>
    T await(coroutines::Task<T> task)
    {
        return coroutines::runTest(*m_clock, std::move(task));
    }

    // The Error an awaited operation fails with (an empty Error when it succeeds).
    template <class T>
    Error failureOf(coroutines::Task<T> task)
    {
        try {
            (void)await(std::move(task));
        } catch (const ErrorException& e) {
            return e.error();
        }
        return {};
    }

    // The "key=value" lines of the file as written.
    [[nodiscard]] QStringList fileLines() const
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        lines.removeAll(QStringLiteral("[General]"));
        return lines;
    }

    // Every value `flow` delivers, collected in the test's scope.
    template <class T>
    std::shared_ptr<std::vector<T>> collect(coroutines::Flow<T> flow)
    {
        auto seen = std::make_shared<std::vector<T>>();
        scope->launch([flow, seen]() -> coroutines::Task<void> {
            co_await flow.collect([seen](T v) { seen->push_back(std::move(v)); });
        });
        return seen;
    }

    coroutines::ScopedVirtualClock m_clock;
    QTemporaryDir m_dir;
    std::shared_ptr<ObservableSettings> layer = std::make_shared<ObservableSettings>(path());
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStoreImpl>(layer);
    coroutines::OwnedScope scope;
};

} // namespace tanvex::common::settings::testing
