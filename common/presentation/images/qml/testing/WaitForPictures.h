#pragma once

#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/images/qml/DataImage.h"

#include <QObject>

#include <algorithm>

namespace tanvex::common::images::testing {

// Turns the event loop until no picture under `root` is still loading (pictures are read off the
// main thread), for at most `limitMs` of real time; whether they all came.
inline bool waitForPictures(const QObject* root, int limitMs = 5000)
{
    return coroutines::processEventsUntil(
        [root] {
            const auto images = root->findChildren<DataImageWithBrush*>();
            return std::all_of(images.begin(), images.end(),
                               [](auto* image) { return image->status() != DataImageWithBrush::Status::Loading; });
        },
        limitMs);
}

} // namespace tanvex::common::images::testing
