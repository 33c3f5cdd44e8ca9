#pragma once

#include "common/core/coroutines/Clock.h"
#include "extension/HelperOptions.h"
#include "extension/TunnelClaim.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace tanvex::extension {

// Takes out what a helper left when it is killed with a tunnel in place (nothing of it runs any more
// to do so): while a tunnel of either kind is in place (openvpn runs, or a connection of the
// helper's is in charon), a process of the helper's own (its program, started with
// --clean-up-after <pid>) waits for the helper's end. The kernel tells it (its parent-death
// signal, held blocked from before it runs until it can take it), and it cleans up as the
// helper's start would (runCleanUp). When the helper's tunnels are gone, or it ends as it should,
// the watch is ended first and does nothing. A watch that ends while a tunnel is in place is
// started again (a second later when it ended within a second of its start). Meanwhile the helper
// holds its network namespace's tunnel claim (TunnelClaim): a clean-up, or another helper's start,
// leaves what is in place alone, whichever socket it was given.
class HelperWatch final {
public:
    enum class Tunnel { OpenVpn, Ikev2 };

    // The helper's program and the arguments it was started with. Timers are on the clock current
    // at its making.
    HelperWatch(QString program, QStringList arguments);
    ~HelperWatch();
    HelperWatch(const HelperWatch&) = delete;
    HelperWatch& operator=(const HelperWatch&) = delete;

    // A tunnel of `tunnel`'s kind is in place (true), or none is any more (false).
    void setInPlace(Tunnel tunnel, bool inPlace);
    // The watch's process id; 0 while none runs.
    [[nodiscard]] qint64 processId() const;

private:
    [[nodiscard]] bool wanted() const { return m_openVpn || m_ikev2; }
    void start();
    void stop();
    void ended();

    QString m_program;
    QStringList m_arguments;
    bool m_openVpn = false;
    bool m_ikev2 = false;
    std::unique_ptr<QProcess> m_process;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    qint64 m_startedMs = 0;
    std::optional<common::coroutines::Clock::TimerId> m_restart;
    TunnelClaim m_claim; // held while a tunnel is in place
};

// Takes the watch's end signal (SIGTERM) from here on, also one that came while it was held
// blocked; the hang-up and the terminal's interrupt are ignored (the helper's end says when to
// clean up). Call first thing in the program's main when it runs as a watch. False when it could
// not be set up.
[[nodiscard]] bool catchWatchEndSignal();

// The watch (--clean-up-after `helper`): waits for the end of `helper`, the process that started
// it (also when it ended before the watch could be told), then cleans up as runCleanUp does. Gives
// the exit status.
[[nodiscard]] int runHelperWatch(const HelperOptions& options, pid_t helper);

} // namespace tanvex::extension
