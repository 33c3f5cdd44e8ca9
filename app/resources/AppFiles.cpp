/*
 * Turns a numeric position into a picture entry, checking it first: 61 gives support, while 62
 * throws before the table is read.
 */
#include "app/resources/AppFiles.h"

#include <stdexcept>
#include <string>

namespace tanvex::app {

AppFiles entryAt(std::uint32_t position)
{
    if (position >= kAppFilesCount) {
        throw std::out_of_range("AppFiles has no entry at position " + std::to_string(position) + " (" +
                                std::to_string(kAppFilesCount) + " entries)");
    }
    return kAllAppFiles[position];
}

} // namespace tanvex::app
