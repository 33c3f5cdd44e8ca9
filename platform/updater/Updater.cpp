#include "platform/updater/Updater.h"

#include "platform/updater/Ed25519.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/QtAwait.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace tanvex::platform::updater {

using common::Error;
using common::ErrorKind;
using common::Result;
using common::coroutines::Task;

namespace {
Q_LOGGING_CATEGORY(lcUpdater, "tanvex.updater")

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// The names downloads are stored under: the download's own file name when it is one of these,
// else one made of its version.
const QRegularExpression& downloadNames()
{
    static const QRegularExpression names(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return names;
}
// Whether a download may be stored under its own file name `name`: one of downloadNames() that
// is never taken for the temporary file of a store (which the start removes), and short enough
// for the temporary file's name beside it.
bool isOwnDownloadName(const QString& name)
{
    constexpr qsizetype kLongestName = 255 - qsizetype(sizeof common::utils::kTemporaryMark - 1) -
                                       common::utils::kTemporaryRandomLength;
    return downloadNames().match(name).hasMatch() && !common::utils::isTemporaryName(name) &&
           name.size() <= kLongestName;
}
// Whether the file at `path` holds `content` exactly.
bool holds(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.size() == content.size() && file.open(QIODevice::ReadOnly) &&
           file.readAll() == content;
}
} // namespace

QString feedUrlFromSetting(const std::optional<QString>& stored, const QString& defaultUrl)
{
    if (!stored) {
        return defaultUrl;
    }
    QString text = *stored;
    while (text.startsWith(QLatin1Char('"'))) {
        text.remove(0, 1);
    }
    while (text.endsWith(QLatin1Char('"'))) {
        text.chop(1);
    }
    return text;
}

Updater::Updater(UpdaterOptions options)
    : m_options(std::move(options)), m_network(std::make_unique<QNetworkAccessManager>())
{
}

Updater::~Updater()
{
    m_scope.cancel();
    if (m_timer != 0) {
        common::coroutines::clock().cancelTimer(m_timer);
    }
    if (m_pendingCheck != 0) {
        common::coroutines::clock().cancelTimer(m_pendingCheck);
    }
}

void Updater::start()
{
    m_started = true;
    // A download whose store was interrupted (the program killed meanwhile) left its temporary
    // file, a whole download, beside the downloads; no store runs before the first check. The
    // downloads themselves, and whatever else the folder holds, stay.
    if (!m_options.downloadDir.isEmpty()) {
        if (const int removed = common::utils::removeInterruptedWrites(m_options.downloadDir, downloadNames());
            removed > 0) {
            qCInfo(lcUpdater).noquote() << "removed" << removed << "files of interrupted update downloads in"
                                        << m_options.downloadDir;
        }
    }
    if (m_automaticChecks) {
        checkForUpdatesInBackground();
        scheduleNext();
    }
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    const bool was = m_automaticChecks;
    m_automaticChecks = on;
    if (m_started && on && !was) {
        checkForUpdatesInBackground();
        scheduleNext();
    }
    if (!on && m_timer != 0) {
        common::coroutines::clock().cancelTimer(m_timer);
        m_timer = 0;
    }
}

void Updater::scheduleNext()
{
    if (m_timer != 0) {
        common::coroutines::clock().cancelTimer(m_timer);
    }
    m_timer = common::coroutines::clock().startTimer(m_options.checkIntervalMs, [this]() {
        m_timer = 0;
        if (m_automaticChecks) {
            checkForUpdatesInBackground();
            scheduleNext();
        }
    });
}

void Updater::checkForUpdatesInBackground()
{
    if (m_checking) {
        return;
    }
    // Reports always come later than the call that asked for the check.
    m_checking = true;
    m_pendingCheck = common::coroutines::clock().startTimer(0, [this]() {
        m_pendingCheck = 0;
        m_scope.launch([this]() -> Task<void> { co_await runCheck(); });
    });
}

Task<Result<QByteArray>> Updater::fetch(QUrl url)
{
    if (url.scheme() != QLatin1String("https")) {
        co_return common::failure(ErrorKind::InvalidArgument,
                                  QStringLiteral("Only https addresses are accepted: %1").arg(url.toDisplayString()));
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(60000);
    if (m_options.tlsConfiguration) {
        if (const auto tls = m_options.tlsConfiguration(url.host())) {
            request.setSslConfiguration(*tls);
        } else {
            co_return common::failure(ErrorKind::Network, QStringLiteral("No TLS trust for %1").arg(url.host()));
        }
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->get(request));
    co_await common::coroutines::awaitSignal(reply.get(), &QNetworkReply::finished);
    if (reply->error() != QNetworkReply::NoError) {
        co_return common::failure(ErrorKind::Network, reply->errorString());
    }
    if (reply->url().scheme() != QLatin1String("https")) {
        co_return common::failure(ErrorKind::Network, QStringLiteral("The server redirected away from https"));
    }
    co_return reply->readAll();
}

Task<void> Updater::checkForUpdates()
{
    if (m_checking) {
        co_return;
    }
    m_checking = true;
    co_await runCheck();
}

Task<void> Updater::runCheck()
{
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_checking};
    if (!m_delegate) {
        co_return;
    }

    const QUrl feedUrl(m_delegate->feedURLString());
    const Result<QByteArray> feed = co_await fetch(feedUrl);
    if (!feed) {
        qCInfo(lcUpdater) << "Update check failed:" << feed.error().message;
        m_delegate->didNotFindUpdate(feed.error());
        co_return;
    }
    const Result<QList<AppcastItem>> items = parseAppcast(*feed);
    if (!items) {
        m_delegate->didNotFindUpdate(items.error());
        co_return;
    }
    const std::optional<AppcastItem> item = newestItemAbove(*items, m_options.runningVersion);
    if (!item) {
        m_delegate->didNotFindUpdate(Error(ErrorKind::NotFound, QStringLiteral("No update available")));
        co_return;
    }
    if (!m_automaticDownloads) {
        co_return;
    }
    const auto key =
        QByteArray::fromBase64Encoding(m_options.publicKeyBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!key || key.decoded.size() != 32) {
        reportAbort(*item, Error(ErrorKind::Crypto, QStringLiteral("No valid update signing key is set")));
        co_return;
    }
    const Result<QByteArray> download = co_await fetch(item->url);
    if (!download) {
        reportAbort(*item, download.error());
        co_return;
    }
    if (item->length > 0 && download->size() != item->length) {
        reportAbort(*item, Error(ErrorKind::Crypto, QStringLiteral("The download has the wrong length")));
        co_return;
    }
    if (!verifyEd25519(key.decoded, *download, item->edSignature)) {
        reportAbort(*item, Error(ErrorKind::Crypto, QStringLiteral("The update's signature is not valid")));
        co_return;
    }
    QString fileName = QFileInfo(item->url.path()).fileName();
    if (!isOwnDownloadName(fileName)) {
        fileName = QStringLiteral("update-%1.bin")
                       .arg(item->version)
                       .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    }
    const QString path = QDir(m_options.downloadDir).filePath(fileName);
    // The download is its user's alone, in a folder of the user's alone, and under its name whole
    // or not at all: a file cut by a full disk is never taken for the verified update.
    // One stored whole by an earlier check (the same update found again) is ready as it is: a
    // second write would need room for a second copy, and its failure is none of this one's.
    Result<void> stored = common::utils::makePrivateFolder(m_options.downloadDir);
    if (stored && !holds(path, *download)) {
        stored = common::utils::writeWholeFile(path, *download, {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
    }
    if (!stored) {
        reportAbort(*item, Error(ErrorKind::Io,
                                 QStringLiteral("Cannot store the update at %1: %2").arg(path, stored.error().message),
                                 stored.error().code));
        co_return;
    }
    auto installer = m_options.installer;
    m_delegate->willInstallUpdateOnQuit(*item, path, [installer, path]() {
        if (installer) {
            installer(path);
        }
    });
}

void Updater::reportAbort(const AppcastItem& item, const Error& error)
{
    // Told here, once (quoted: the feed's and the server's words), and the delegate learns that no
    // update is ready.
    qCWarning(lcUpdater) << "Update" << item.version << "not taken:" << error.message;
    m_delegate->didAbortWithError(error);
}

} // namespace tanvex::platform::updater
