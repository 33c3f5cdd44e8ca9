#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/result/Error.h"
#include "extension/HelperOptions.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace tanvex::extension {

class Ikev2ProfileService;
class OpenVPNPacketTunnelProvider;
class TunnelProfileStore;

// The exit status when another helper serves the socket (the service is not restarted for it; a
// clean-up leaves that helper's tunnels alone).
inline constexpr int kExitServedElsewhere = 3;

// The state folder (the store's) and the run folder checked as a helper checks them before it
// writes or removes anything there: one that another user owns or may write in is refused, the run
// folder made root's alone.
[[nodiscard]] common::Result<void> prepareFolders(const TunnelProfileStore& store, const QString& runFolder);

// Takes out what a helper that ended without taking its tunnels out left on the machine, as the
// start of a helper does: its connection in charon with its secret and authorities, the routes and
// rules of both kinds' marks, the IPv6 block, the name servers of its tunnel (put back from what
// the state folder keeps), the temporary files of saves it did not finish, and its sessions' files
// in the run folder (also those of `ended`, a helper that has ended and may not be reaped yet).
// charon answers later: its part is under way when this returns (stop the IKEv2 service to hear
// when it is done).
void clearLeftovers(Ikev2ProfileService& ikev2, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                    const QString& runFolder, std::optional<pid_t> ended = std::nullopt);

// Takes out what a helper left when it is killed with a tunnel in place (nothing of it runs any more
// to do so): while a tunnel of either kind is in place (openvpn runs, or a connection of the
// helper's is in charon), a process of the helper's own (its program, started with
// --clean-up-after <pid>) waits for the helper's end. The kernel tells it (its parent-death
// signal, held blocked from before it runs until it can take it), and it cleans up as the
// helper's start would (runCleanUp). When the helper's tunnels are gone, or it ends as it should,
// the watch is ended first and does nothing. A watch that ends while a tunnel is in place is
// started again (a second later when it ended within a second of its start).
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

// The helper's clean-up alone (--clean-up; the service's ExecStopPost): what a helper that ended
// left goes (clearLeftovers), then it exits with 0, or 1 when charon took too long or a folder is
// refused. Refused (kExitServedElsewhere) while a helper serves the socket: what is in place is that
// helper's. It holds the socket's claim meanwhile, so a helper that starts meanwhile waits for it.
[[nodiscard]] int runCleanUp(const HelperOptions& options);

} // namespace tanvex::extension
