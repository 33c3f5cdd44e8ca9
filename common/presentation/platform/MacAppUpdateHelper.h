#pragma once

#include "common/core/coroutines/StateFlow.h"
#include "common/core/remote_config/update/MacAppUpdateHelper.h"

#include <memory>

namespace tanvex::common::presentation {

// The updater of the native shell, as the managed side calls it.
class MacSparkleDelegate {
public:
    virtual ~MacSparkleDelegate() = default;
    virtual void installUpdate() = 0;
    virtual void startDownloading() = 0;
};

// The in-app update bridge: whether an update is ready, and the two requests to the updater.
using MacAppUpdateHelper = remote_config::MacAppUpdateHelper;

// Made by the native shell with its updater; the updater reports readiness with
// setUpdateReady (from any thread).
class MacAppUpdateHelperImpl final : public MacAppUpdateHelper {
public:
    explicit MacAppUpdateHelperImpl(std::shared_ptr<MacSparkleDelegate> delegate);

    // Collectors see a change only when the value differs from the current one.
    void setUpdateReady(bool ready);
    [[nodiscard]] coroutines::StateFlow<bool> updateReady() const override { return m_updateReady.asStateFlow(); }
    // Forwards to the updater, which decides whether a download is already running.
    void startDownloadingIfNotInProgress() override { m_delegate->startDownloading(); }
    void update() override { m_delegate->installUpdate(); }

private:
    std::shared_ptr<MacSparkleDelegate> m_delegate;
    coroutines::MutableStateFlow<bool> m_updateReady{false};
};

} // namespace tanvex::common::presentation
