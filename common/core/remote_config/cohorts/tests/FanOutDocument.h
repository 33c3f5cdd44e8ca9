#pragma once

#include <QByteArray>

namespace tanvex::common::remote_config::testing {

// A configuration document of a few hundred bytes that expands to branches^levels cohorts: each
// level's app section ("macos") brings its own split of empty branches and the next level's
// section, which every branch inherits.
inline QByteArray fanOutDocument(int branches, int levels)
{
    QByteArray split = "[";
    for (int i = 0; i < branches; ++i) {
        split += i == 0 ? "{}" : ",{}";
    }
    split += "]";
    QByteArray section = "{}";
    for (int level = 0; level < levels; ++level) {
        section = "{\"split\":" + split + ",\"macos\":" + section + "}";
    }
    return "{\"id\":\"fan\",\"macos\":" + section + "}";
}

} // namespace tanvex::common::remote_config::testing
