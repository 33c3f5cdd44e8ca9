#pragma once

#include "extension/HelperOptions.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>

namespace tanvex::extension {

// Ends the IKEv2 connection with the helper that started it. charon keeps an SA whoever loaded
// it: a helper that is killed with its tunnel up would leave the tunnel, its routes and the
// helper's hold on the machine's traffic in place until its next start. While a connection of the
// helper's is in charon, a process of its own (the helper's program, started with --end-ikev2-of)
// waits for the helper's end; the kernel tells it (its parent-death signal), and it takes the
// connection out of charon as a start of the helper would. When the helper lets go of the
// connection itself, or ends as it should, the watch is ended first and does nothing.
class Ikev2Guardian final {
public:
    // The helper's program and the arguments it was started with.
    Ikev2Guardian(QString program, QStringList arguments);
    ~Ikev2Guardian();
    Ikev2Guardian(const Ikev2Guardian&) = delete;
    Ikev2Guardian& operator=(const Ikev2Guardian&) = delete;

    // A connection of the helper's is in charon (true) or none is any more (false).
    void setWatching(bool watching);

private:
    void stop();

    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
};

// The watch itself, in the helper's program started with --end-ikev2-of `parent`: waits for the end
// of `parent` (the process that started it) and then takes what is the helper's out of charon.
// Gives the exit status.
[[nodiscard]] int runIkev2Guardian(const HelperOptions& options, pid_t parent);

} // namespace tanvex::extension
