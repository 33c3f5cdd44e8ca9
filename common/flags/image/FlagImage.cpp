/*
 * Flattens an image's layers and groups into one list, from which the count is also taken.
 */
#include "common/flags/image/FlagImage.h"

namespace tanvex::common::flags {

// The pointers reach into this image's content, so they dangle once it is destroyed or its content
// reallocates.
std::vector<const FlagLayer*> FlagImage::layers() const
{
    std::vector<const FlagLayer*> result;
    for (const FlagNode& node : content) {
        if (const auto* layer = std::get_if<FlagLayer>(&node)) {
            result.push_back(layer);
        } else {
            for (const FlagLayer& inner : std::get<FlagGroup>(node).layers) {
                result.push_back(&inner);
            }
        }
    }
    return result;
}

int FlagImage::layerCount() const
{
    return static_cast<int>(layers().size());
}

} // namespace tanvex::common::flags
