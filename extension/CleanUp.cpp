/*
 * Clears away what an ended helper left on the machine, and goes ahead only once it has found no
 * living helper that could own it. CleanUp::start() claims the socket, looks for a listener on it,
 * looks for tunnel holders in the network namespace, and then checks the folders. After that
 * clearLeftovers() runs over the two tunnel services and the store, which CleanUp keeps as
 * members. start() either returns an exit status at once or leaves the work under way, in which
 * case the event loop's exit status is the result.
 */
#include "extension/CleanUp.h"

#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/TunnelClaim.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>

namespace tanvex::extension {

// HelperWatch.cpp uses the same category name, so one logging rule covers both.
Q_LOGGING_CATEGORY(lcCleanUp, "tanvex.extension.watch")

namespace {

// The folder of openvpn's management sockets: root's alone.
constexpr SocketFolder::Use kRunFolder{"the run folder", "openvpn's management sockets", 0700};

// How long taking the connection out of charon may take before the clean-up gives up.
constexpr int kEndLimitMs = 10000;

} // namespace

common::Result<void> prepareFolders(const TunnelProfileStore& store, const QString& runFolder)
{
    if (auto ok = store.prepare(); !ok) {
        return ok;
    }
    auto run = SocketFolder::open(runFolder, kRunFolder);
    if (!run) {
        return common::failure(run.error());
    }
    // Works on the open descriptor and not on the path, so the mode lands on the very folder that
    // was just opened, even if the path is renamed meanwhile.
    if (::fchmod(run->descriptor(), 0700) != 0) {
        return common::failure(common::ErrorKind::Io,
                               QStringLiteral("cannot restrict the run folder %1").arg(runFolder));
    }
    return {};
}

void clearLeftovers(Ikev2ProfileService& ikev2, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                    const QString& runFolder, std::optional<pid_t> ended)
{
    ikev2.clearLeftovers();
    provider.clearNetworkLeftovers();
    clearFolderLeftovers(store, runFolder, ended);
}

void clearFolderLeftovers(const TunnelProfileStore& store, const QString& runFolder, std::optional<pid_t> ended)
{
    store.removeInterruptedSaves();
    removeLeftRunFiles(runFolder, ended);
}

// Keeps a reference to the options, so they must outlive this object.
CleanUp::CleanUp(const HelperOptions& options) : m_options(options), m_store(options.stateFolder)
{
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
CleanUp::~CleanUp() = default;

std::optional<int> CleanUp::start(std::optional<pid_t> ended)
{
    const QFileInfo socket(m_options.socketPath);
    auto folder = SocketFolder::open(socket.absolutePath());
    if (!folder) {
        return refuse(folder.error().message);
    }
    m_folder.emplace(std::move(*folder));
    // Held to the end: a helper that starts meanwhile waits, and finds nothing left.
    auto claim = m_folder->claim(QFile::encodeName(socket.fileName()));
    if (!claim) {
        return refuse(claim.error().message);
    }
    // Kept in a member because start() returns while charon is still working; a local claim would
    // end at that return.
    m_claim.emplace(std::move(*claim));
    const auto listener = m_folder->listenerAt(*m_claim);
    if (!listener) {
        return refuse(QStringLiteral("cannot tell whether a helper serves %1 (%2)")
                          .arg(m_options.socketPath, listener.error().message));
    }
    // An error above means nobody can tell, which refuses with 1; a name here means a helper is
    // serving, which gives 3; an empty answer lets the clean-up go on.
    if (*listener) {
        std::fprintf(stderr, "a helper serves %s (%s): what is in place is its own, and nothing is cleaned up\n",
                     qPrintable(m_options.socketPath), qPrintable(**listener));
        return kExitServedElsewhere;
    }
    // What the helper's marks put in place is the network namespace's: while a helper of the
    // namespace holds a tunnel, whichever socket it serves, it is that one's. (The helper whose end
    // this cleans up after has ended: a claim under its id is not its any more.)
    const auto holders = tunnelHolders(ended);
    if (!holders) {
        return refuse(QStringLiteral("cannot tell whether a helper of this network namespace holds a tunnel (%1)")
                          .arg(holders.error().message));
    }
    if (!holders->isEmpty()) {
        std::fprintf(stderr,
                     "a helper of this network namespace holds a tunnel (%s): what is in place is its own, and nothing "
                     "is cleaned up\n",
                     qPrintable(holdersText(*holders)));
        return kExitServedElsewhere;
    }
    // Comes after both ownership checks, so a clean-up beside a living helper does not change the
    // run folder's mode.
    if (auto ok = prepareFolders(m_store, m_options.runFolder); !ok) {
        return refuse(ok.error().message);
    }
    OpenVpnSettings settings;
    settings.program = m_options.openvpnProgram;
    settings.runFolder = m_options.runFolder;
    m_provider = std::make_unique<PacketTunnelProvider>(m_store, settings);
    m_ikev2 = std::make_unique<Ikev2ProfileService>(m_store, m_options.viciSocket, m_options.caBundle);
    clearLeftovers(*m_ikev2, *m_provider, m_store, m_options.runFolder, ended);
    m_ikev2->stop(std::nullopt, [](auto) { QCoreApplication::exit(0); });
    // The first of the two exits sets the status: an answer from charon after 3 s gives 0, while
    // none within 10 s gives 1.
    QTimer::singleShot(kEndLimitMs, QCoreApplication::instance(), [] {
        qCWarning(lcCleanUp) << "charon did not answer in time: what the helper left there may stay";
        QCoreApplication::exit(1);
    });
    return std::nullopt;
}

int CleanUp::refuse(const QString& why)
{
    std::fprintf(stderr, "nothing is cleaned up: %s\n", qPrintable(why));
    return 1;
}

int runCleanUp(const HelperOptions& options)
{
    CleanUp cleanUp(options);
    // Queued because QCoreApplication::exit() has no effect before exec() runs: the status of a
    // refusal would be lost and the loop would keep waiting.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&cleanUp] {
            if (const auto status = cleanUp.start(std::nullopt)) {
                QCoreApplication::exit(*status);
            }
        },
        Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace tanvex::extension
