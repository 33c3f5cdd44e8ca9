#pragma once

// Test support for code over MainDatabase: a database over a fresh file in a temporary folder,
// a raw connection to prepare or inspect the file behind its back, and a way to run tasks to
// their end on the virtual clock.
#include "common/core/cache/database/MainDatabase.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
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

namespace tanvex::common::database::testing {

class TempDatabase : public ::testing::Test {
protected:
    // Observers still waiting for background reads must end while the fixture is alive.
    void TearDown() override
    {
        scope->cancel();
        for (int i = 0; i < 3; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("drevo.db")); }

    // Runs `task` to its end and returns its value (or rethrows its failure).
    template <class T>
    T await(coroutines::Task<T> task)
    {
        return coroutines::runTest(*m_clock, std::move(task));
    }

    // Runs the coroutine lambda `fn` to its end; the closure lives until then.
    template <class F>
    auto run(F fn)
    {
        auto task = fn();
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

    // A connection of its own to the file (writes bypass the database object).
    [[nodiscard]] std::unique_ptr<SqliteConnection> raw() const
    {
        return SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite);
    }

    [[nodiscard]] QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs posted work until `done` holds (the database's background work ends on the main
    // thread); fails the test when it does not come within a generous real-time bound.
    template <class P>
    void processUntil(P done)
    {
        ASSERT_TRUE(coroutines::processEventsUntil(done, 20000));
    }

    coroutines::ScopedVirtualClock m_clock;
    QTemporaryDir m_dir;
    std::shared_ptr<MainDatabase> db = MainDatabase::create(path());
    coroutines::OwnedScope scope;
};

} // namespace tanvex::common::database::testing
