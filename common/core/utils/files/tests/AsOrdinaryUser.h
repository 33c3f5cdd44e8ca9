#pragma once

// Test support for file permissions: root, whom permission bits do not stop, working as an
// ordinary user for a while.
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tanvex::common::utils::testing {

// While it lives, the process works as an ordinary user when it runs as root: `folder` and what
// it holds are given to that user first.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const QString& folder)
    {
        if (::geteuid() != 0) {
            return;
        }
        constexpr uid_t kNobody = 65534;
        const auto give = [](const QString& path) {
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << path.toStdString();
        };
        give(folder);
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            give(QDir(folder).filePath(name));
        }
        m_switched = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        EXPECT_TRUE(m_switched);
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool m_switched = false;
};

} // namespace tanvex::common::utils::testing
