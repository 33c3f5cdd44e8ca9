#pragma once

namespace tanvex::common::utils {

// Sets the allocator up (glibc's) to give freed memory back to the system as it goes, rather than
// keeping the peak of every thread's heap for the rest of the run: blocks of 1 MiB and more are
// mapped on their own and unmapped when freed, free space at the end of a heap goes back once it
// passes 128 KiB, and a small block is merged with its free neighbours when it is freed (no fast
// bins), so that the end of a heap that other threads' blocks were freed into can shrink too.
// Call it once, first thing in main. Elsewhere (tests, tools) the allocator keeps its defaults.
void returnFreedMemoryPromptly();

// Hands back to the system the memory the allocator keeps of blocks freed since, inside its heaps
// as well as at their ends: for the end of a large, short-lived working set, such as a server
// list's import, that would otherwise stay resident for the rest of the run. It walks the whole
// heap: call it off the main thread, once such work is over.
void releaseFreedMemory();

// How many times releaseFreedMemory has run in this process: how a test sees that the memory of
// some work was handed back.
[[nodiscard]] unsigned long long freedMemoryReleases();

} // namespace tanvex::common::utils
