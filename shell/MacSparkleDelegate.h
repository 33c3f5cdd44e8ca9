#pragma once

namespace tanvex::shell {

// What the core's update helper asks of the native updater.
class MacSparkleDelegate {
public:
    virtual ~MacSparkleDelegate() = default;
    virtual void installUpdate() = 0;
    virtual void startDownloading() = 0;
};

// The core's update helper: told whether a verified update is ready to install.
class MacAppUpdateHelper {
public:
    virtual ~MacAppUpdateHelper() = default;
    virtual void setUpdateReady(bool ready) = 0;
};

} // namespace tanvex::shell
