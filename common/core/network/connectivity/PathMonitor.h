#pragma once

#include <functional>

namespace tanvex::common::network {

enum class PathStatus { Invalid = 0, Satisfied = 1, Unsatisfied = 2, Satisfiable = 3 };

struct NetworkPath {
    PathStatus status = PathStatus::Invalid;
    bool usesTunnel = false;

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

// Source of default-path updates, delivered on the main thread.
class PathMonitor {
public:
    virtual ~PathMonitor() = default;
    // Starts delivering updates to `onUpdate` (later, never from inside start).
    virtual void start(std::function<void(const NetworkPath&)> onUpdate) = 0;
};

} // namespace tanvex::common::network
