#pragma once

// Test support for writes that cannot be stored whole: a file size limit, as a disk that fills up.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tanvex::common::utils::testing {

// While it lives, no file of this process grows past `bytes`: the write that would cross the
// limit stops there and the next one fails (EFBIG), as on a disk that fills up. SIGXFSZ is
// ignored meanwhile, as the program ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        ::sigaction(SIGXFSZ, nullptr, &m_previousAction);
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
        const rlimit limit{bytes, m_previous.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction{};
};

} // namespace tanvex::common::utils::testing
