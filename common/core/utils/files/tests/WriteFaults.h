#pragma once

// Test support for writes that cannot be stored whole: a file size limit and a full disk, the
// latter a small file system of the test's own.
//
// A test process that includes this header works in a mount namespace of its own, entered before
// main while it still has one thread (a thread that leaves its namespace leaves alone; the pool's
// threads would stay behind). What it mounts is seen only by it and the programs it starts, and
// goes away with it: nothing changes for the machine.
#include "common/core/utils/files/tests/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace tanvex::common::utils::testing {

namespace detail {
inline bool enterMountNamespaceOfOurOwn()
{
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Our mounts stay ours, and the machine's later ones do not come in.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
inline const bool kMountNamespaceOfOurOwn = enterMountNamespaceOfOurOwn();
} // namespace detail

// While it lives, `folder` (made when missing) is a file system of `bytes` of its own: empty at
// first, what the folder held is out of sight until it ends. Needs root (for the namespace).
class SmallDisk {
public:
    [[nodiscard]] static bool available() { return detail::kMountNamespaceOfOurOwn; }

    explicit SmallDisk(QString folder, qint64 bytes = 1024 * 1024) : m_folder(std::move(folder))
    {
        if (!available() || !QDir().mkpath(m_folder)) {
            ADD_FAILURE() << "no small disk at " << m_folder.toStdString();
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        m_mounted = ::mount("tanvex-test", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.c_str()) == 0;
        EXPECT_TRUE(m_mounted) << "mount: " << std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (m_mounted) {
            EXPECT_EQ(::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }

    // Takes all the room that is left, with a hidden file of its own: every later write that
    // needs more room fails (ENOSPC) until release().
    void fill()
    {
        const QByteArray filler = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        static const char kBlock[64 * 1024] = {};
        for (size_t chunk = sizeof kBlock; chunk > 0; chunk /= 2) {
            while (::write(fd, kBlock, chunk) == ssize_t(chunk)) {
            }
        }
        const int error = errno;
        ::close(fd);
        EXPECT_EQ(error, ENOSPC) << "the disk did not fill up";
    }
    void release() { QFile::remove(QDir(m_folder).filePath(QStringLiteral(".filler"))); }

private:
    QString m_folder;
    bool m_mounted = false;
};

// The faults under which a write cannot be stored whole, for tables of cases.
enum class WriteFault { FileSizeLimit, FullDisk };
inline constexpr WriteFault kWriteFaults[] = {WriteFault::FileSizeLimit, WriteFault::FullDisk};

inline std::string nameOf(WriteFault fault)
{
    return fault == WriteFault::FileSizeLimit ? "FileSizeLimit" : "FullDisk";
}
inline void PrintTo(WriteFault fault, std::ostream* os)
{
    *os << nameOf(fault);
}

// A folder whose files can be kept from being written for a while, by `fault`. For a full disk
// the folder is a small disk of its own from the start: write what the test needs there first,
// then begin().
class FaultyFolder {
public:
    FaultyFolder(WriteFault fault, const QString& folder) : m_fault(fault)
    {
        if (fault == WriteFault::FullDisk && SmallDisk::available()) {
            m_disk.emplace(folder);
        } else {
            QDir().mkpath(folder);
        }
    }
    // Whether the fault can be made here (a full disk needs root); a test skips otherwise.
    [[nodiscard]] bool usable() const { return m_fault != WriteFault::FullDisk || (m_disk && m_disk->isMounted()); }

    // From now until end(), writes fail: no file grows past `limit` bytes, or the disk is full.
    void begin(rlim_t limit)
    {
        if (m_fault == WriteFault::FileSizeLimit) {
            m_limit.emplace(limit);
        } else {
            m_disk->fill();
        }
    }
    void end()
    {
        m_limit.reset();
        if (m_disk) {
            m_disk->release();
        }
    }

private:
    WriteFault m_fault;
    std::optional<SmallDisk> m_disk;
    std::optional<FileSizeLimit> m_limit;
};

} // namespace tanvex::common::utils::testing
