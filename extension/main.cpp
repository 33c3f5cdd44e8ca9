// The packet-tunnel helper: listens for the application and runs its tunnels until stopped.

#include "extension/CleanUp.h"
#include "extension/HelperOptions.h"
#include "extension/HelperWatch.h"
#include "extension/IPCListener.h"
#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/SocketFolder.h"
#include "extension/TunnelClaim.h"
#include "extension/TunnelProfileStore.h"

#include "common/core/utils/files/WholeWrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tanvex::extension;

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv)
{
    // The helper's watch takes its end signal before anything else: a helper that ends while the
    // watch is still getting ready is cleaned up after all.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clean-up-after") == 0) {
            if (!catchWatchEndSignal()) {
                return 1;
            }
            break;
        }
    }
    // A write past the file size limit fails and is told like any other, instead of killing the
    // helper in the middle of a save.
    tanvex::common::utils::surviveFileSizeLimit();
    ::umask(077); // everything the helper creates is its own unless it says otherwise
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("com.corvane.pyrelle.OpenVPN"));

    // Qt reads the arguments as UTF-8: other bytes would name another folder than the one given.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (QString::fromUtf8(argument).toUtf8() != argument) {
            std::fprintf(stderr, "argument %d is not UTF-8: the helper takes names and paths in UTF-8 only\n", i);
            return 2;
        }
    }
    auto options = HelperOptions::parse(app.arguments().mid(1));
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error().message));
        return 2;
    }
    if (options->cleanUpAfter) {
        return runHelperWatch(*options, *options->cleanUpAfter);
    }
    if (options->cleanUp) {
        return runCleanUp(*options);
    }
    // Folders that another user owns or may write in (or one on the way to them) are refused: root
    // writes profiles and makes sockets there.
    TunnelProfileStore store(options->stateFolder);
    if (auto ok = prepareFolders(store, options->runFolder); !ok) {
        std::fprintf(stderr, "%s\n", qPrintable(ok.error().message));
        return 1;
    }
    OpenVpnSettings settings;
    settings.program = options->openvpnProgram;
    settings.runFolder = options->runFolder;
    settings.reconnectLimitMs = options->reconnectLimitMs;
    PacketTunnelProvider provider(store, settings);
    Ikev2ProfileService ikev2(store, options->viciSocket, options->caBundle);
    ikev2.setReconnectLimit(options->reconnectLimitMs);
    // What a tunnel of either kind put on the machine goes with this helper, also when it is killed.
    HelperWatch watch(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    provider.setSessionHandler([&watch](bool running) { watch.setInPlace(HelperWatch::Tunnel::OpenVpn, running); });
    ikev2.setConnectionHandler([&watch](bool inCharon) { watch.setInPlace(HelperWatch::Tunnel::Ikev2, inCharon); });
    IPCListener listener({options->socketPath, options->policy, options->socketOwner, options->socketGroup}, provider,
                         store, &ikev2);
    // First the socket: a helper that another serves already ends here, before it touches
    // anything of that one's (its connection in charon).
    if (auto ok = listener.startListener(); !ok) {
        std::fprintf(stderr, "%s\n", qPrintable(ok.error().message));
        return ok.error().code == SocketFolder::kServedElsewhere ? kExitServedElsewhere : 1;
    }
    // A run that was killed may have left its connection, with its secret and authorities, in charon,
    // the name servers and routes of its tunnel in the machine's settings, the temporary file of a
    // profile it was saving beside the profiles, and its sessions' files in the run folder. While
    // another helper of the network namespace holds a tunnel (it serves another socket), what is in
    // place is that one's: only this helper's folders are cleared, and what a killed run put in place
    // goes at a later start or clean-up.
    const auto holders = tunnelHolders();
    if (holders && holders->isEmpty()) {
        clearLeftovers(ikev2, provider, store, options->runFolder);
    } else {
        const QString why =
            holders ? QStringLiteral("another helper of this network namespace holds a tunnel (%1)")
                          .arg(holdersText(*holders))
                    : QStringLiteral("cannot tell whether another helper of this network namespace holds a tunnel (%1)")
                          .arg(holders.error().message);
        std::fprintf(stderr,
                     "%s: the routes, rules, name servers and charon's connection that an earlier run may have left "
                     "are left as they are\n",
                     qPrintable(why));
        clearFolderLeftovers(store, options->runFolder);
    }
    // Profiles stored before each user's were kept apart are the one user's the helper serves, if it
    // serves one.
    if (options->policy.uids.size() == 1 && options->policy.gids.empty()) {
        store.adoptUnsharedProfiles(*options->policy.uids.begin());
    } else if (store.holdsUnsharedProfiles()) {
        std::fprintf(stderr,
                     "the profiles stored before each user's were kept apart (openvpn.conf, ikev2.json in %s) "
                     "are left unused: the helper serves more than one user, and whose they were is not "
                     "known\n",
                     qPrintable(options->stateFolder));
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    bool stopping = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&]() {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        if (stopping) {
            return;
        }
        stopping = true;
        // The users whose tunnel goes now hear why before it goes.
        listener.tellStopping();
        auto pending = std::make_shared<int>(2);
        auto oneDone = [pending]() {
            if (--*pending == 0) {
                QCoreApplication::quit();
            }
        };
        if (provider.isRunning()) {
            provider.stopTunnelWithReason(ProviderStopReason::providerDisabled, oneDone);
        } else {
            oneDone();
        }
        ikev2.stop(std::nullopt, [oneDone](auto) { oneDone(); });
    });
    // The listener removes its socket as it goes, from the folder it checked (never by the path,
    // which may lead elsewhere by now).
    return QCoreApplication::exec();
}
