#pragma once

#include "app/resources/AppFiles.h"

#include <ostream>

namespace tanvex::app {

// Readable parameters in test listings. Every test file of a target that compares or prints AppFiles
// includes this, so that they all print the entry by its key.
inline void PrintTo(AppFiles entry, std::ostream* os)
{
    *os << key(entry).data();
}

} // namespace tanvex::app
