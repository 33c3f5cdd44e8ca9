#pragma once

#include <memory>

namespace tanvex::common::images {

class ImageLoader;

// The process's shared image loader: the one every picture without a loader of its own uses
// (the window's "image://tanvex" pictures among them). None until the start-up installs the
// registry's. Both calls may be made from any thread.
[[nodiscard]] std::shared_ptr<ImageLoader> defaultImageLoader();
// Makes `loader` the shared one in one atomic swap; returns the one it replaces.
std::shared_ptr<ImageLoader> swapDefaultImageLoader(std::shared_ptr<ImageLoader> loader);

} // namespace tanvex::common::images
