#include "common/core/utils/FreedMemory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tanvex::common::utils {

namespace {
constexpr int kMappedFromBytes = 1024 * 1024;
constexpr int kReturnedFromBytes = 128 * 1024;

std::atomic<unsigned long long> g_releases{0};
} // namespace

void returnFreedMemoryPromptly()
{
#if defined(__GLIBC__)
    // Each setting also stops glibc from raising the thresholds as the program frees large blocks.
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
    mallopt(M_TRIM_THRESHOLD, kReturnedFromBytes);
    mallopt(M_MXFAST, 0);
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    g_releases.fetch_add(1, std::memory_order_relaxed);
}

unsigned long long freedMemoryReleases()
{
    return g_releases.load(std::memory_order_relaxed);
}

} // namespace tanvex::common::utils
