#pragma once

// Test support: faults of fsync(), made by the fsync() of the test executable
// (WholeWritesTest.cpp), which goes on to the C library's otherwise.
#include <cerrno>

namespace tanvex::common::utils::testing {

// While it lives, every sync of a folder fails with `error` (by default the disk's input/output
// error), after the folder was synced all the same.
class FailingFolderSyncs {
public:
    explicit FailingFolderSyncs(int error = EIO);
    ~FailingFolderSyncs();
    FailingFolderSyncs(const FailingFolderSyncs&) = delete;
    FailingFolderSyncs& operator=(const FailingFolderSyncs&) = delete;
};

// From now on, the process ends (as if it was killed, without clean-up) at its next sync of a
// file: a write then ends with its temporary file written whole, before its rename. For a child
// process of the test.
void endAtTheNextFileSync();

} // namespace tanvex::common::utils::testing
