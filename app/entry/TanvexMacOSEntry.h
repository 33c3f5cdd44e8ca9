#pragma once

#include "shell/ManagedEntry.h"

#include <QString>

#include <memory>

namespace tanvex::common::component {
class LifecycleRegistry;
}

namespace tanvex::app::entry {

// The core's entry as the shell sees it: hands the shell's objects to TanvexCommonMacOSEntry
// with the app's identity (TanvexMacOSIdentity) and the shell's life cycle as a component life
// cycle (starting at the shell's state, then following every move it reports).
class TanvexMacOSEntry final : public shell::ManagedEntry {
public:
    // `entry`: where the work goes (the process's TanvexCommonMacOSEntry by default).
    explicit TanvexMacOSEntry(std::shared_ptr<class TanvexCommonMacOSEntry> entry = nullptr);
    ~TanvexMacOSEntry() override;

    void attachWindow(const shell::AttachArguments& arguments) override;

    // The shell's life cycle as the core follows it (none before attach).
    [[nodiscard]] const std::shared_ptr<common::component::LifecycleRegistry>& lifecycle() const { return m_lifecycle; }

    // "TanvexMacOSEntry".
    [[nodiscard]] static QString toString() { return QStringLiteral("TanvexMacOSEntry"); }

private:
    class Follower;

    std::shared_ptr<TanvexCommonMacOSEntry> m_entry;
    std::shared_ptr<common::component::LifecycleRegistry> m_lifecycle;
    std::shared_ptr<Follower> m_follower;
};

} // namespace tanvex::app::entry
