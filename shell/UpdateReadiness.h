#pragma once

#include "shell/MacSparkleDelegate.h"

#include <memory>

namespace tanvex::shell {

// Holds the updater's readiness until the core's own update helper takes its place.
class UpdateReadiness final : public MacAppUpdateHelper {
public:
    explicit UpdateReadiness(std::shared_ptr<MacSparkleDelegate> delegate) : m_delegate(std::move(delegate)) {}
    void setUpdateReady(bool ready) override { m_ready = ready; }
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] const std::shared_ptr<MacSparkleDelegate>& delegate() const { return m_delegate; }

private:
    std::shared_ptr<MacSparkleDelegate> m_delegate;
    bool m_ready = false;
};

} // namespace tanvex::shell
