// The allow-list under libFuzzer: every profile it composes holds none of the forms that weaken
// the tunnel, and composes to itself. Built with -DTANVEX_BUILD_FUZZERS=ON (clang only); run as
//   tanvex_extension_profile_fuzzer -max_total_time=600 [corpus folder]
// A short fixed run of the same check is a test (tests/ProfileFuzzTest.cpp).

#include "extension/fuzz/ProfileFuzzing.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto fault = tanvex::extension::fuzzing::checkOneInput(data, size)) {
        std::fprintf(stderr, "%s\n", qPrintable(*fault));
        std::abort();
    }
    return 0;
}
