/*
 * Runs the Python service as a child process and talks to it over HTTP. The constructor passes it
 * values from TestbedIdentity, then polls for the description file in the profile folder, which
 * supplies the control address. requests(), analytics() and setDomainMode() go through control(),
 * which runs the event loop while it waits. A failed start is not thrown but leaves the
 * description empty, so check ready() before using the rest.
 */
#include "tests/support/registry_testbed/FakeService.h"

#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/ConfigScheme.h"
#include "tests/support/registry_testbed/PlatformEdge.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <csignal>
#include <sys/prctl.h>

namespace tanvex::testbed {

namespace {
// Applies twice in the constructor, to the process start and then to the wait for service.json, so
// a failing start can take nearly a minute.
constexpr int kStartLimitMs = 30000;
constexpr int kControlLimitMs = 10000;
} // namespace

QString FakeService::profileDirectory()
{
    // Made on the first call and removed when the process exits, so services started one after
    // another get the same path.
    static QTemporaryDir dir;
    return dir.path();
}

FakeService::FakeService() : FakeService(Options{})
{
}

FakeService::FakeService(Options options)
{
    const TestbedIdentity identity;
    const auto coordinates = common::utils::configCoordinates(identity, common::utils::ConfigType::Main);
    const QString profile = profileDirectory();
    const QString ready = profile + QStringLiteral("/service.json");
    // An earlier service of this process may have left its description in the shared folder.
    // Without this the wait below could accept the old control address at once.
    QFile::remove(ready);

    QStringList arguments{qEnvironmentVariable("TANVEX_SOURCE_DIR") +
                              QStringLiteral("/tools/fake_service/fake_service.py"),
                          QStringLiteral("--profile"),
                          profile,
                          QStringLiteral("--servers"),
                          QString::number(options.servers),
                          QStringLiteral("--config-key"),
                          QString::fromLatin1(TestbedIdentity::kConfigKey),
                          QStringLiteral("--config-app-name"),
                          coordinates.appName,
                          QStringLiteral("--project-id"),
                          QString::number(identity.analyticsProjectId())};
    arguments += options.arguments;
    m_process.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("/usr/bin/python3")));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before the program is loaded. Linux then sends it SIGTERM when the thread
    // that started it ends, so a crashed test leaves no service behind; start it from a thread
    // that outlives it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    if (!m_process.waitForStarted(kStartLimitMs)) {
        return;
    }
    // service.json is written once everything listens; it is whole once it parses.
    common::coroutines::processEventsUntil(
        [&] {
            // A service that has exited will write no description, so stop waiting; ready() then
            // stays false.
            if (m_process.state() == QProcess::NotRunning) {
                return true;
            }
            QFile file(ready);
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
            if (doc.isObject() && doc.object().contains(QStringLiteral("control_url"))) {
                m_description = doc.object();
                return true;
            }
            return false;
        },
        kStartLimitMs);
}

FakeService::~FakeService()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    // Allows 5 seconds for an orderly end after the terminate request before killing the process.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// A missing key, or a value that is not a string, gives an empty string.
QString FakeService::text(const char* key) const
{
    return m_description.value(QLatin1String(key)).toString();
}

QStringList FakeService::list(const char* key) const
{
    QStringList out;
    for (const QJsonValue& v : m_description.value(QLatin1String(key)).toArray()) {
        out.append(v.toString());
    }
    return out;
}

// Blocks the caller but keeps processing events, so other handlers of the test can run during the
// call.
QByteArray FakeService::control(const QByteArray& method, const QString& path, const QByteArray& body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(text("control_url") + path));
    QNetworkReply* reply =
        body.isEmpty() ? network.sendCustomRequest(request, method) : network.sendCustomRequest(request, method, body);
    common::coroutines::processEventsUntil([reply] { return reply->isFinished(); }, kControlLimitMs);
    const QByteArray answer = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    // Stops a request that is still running when the time limit has passed.
    reply->abort();
    reply->deleteLater();
    return answer;
}

QJsonArray FakeService::requests(const QString& pathPrefix) const
{
    QUrlQuery query;
    if (!pathPrefix.isEmpty()) {
        query.addQueryItem(QStringLiteral("path"), pathPrefix);
    }
    // The prefix "/api" asks for /requests?path=/api; an empty one sends no query.
    const QJsonDocument doc = QJsonDocument::fromJson(
        control("GET", QStringLiteral("/requests") + (query.isEmpty() ? QString() : u'?' + query.toString())));
    // Takes a bare array or an object holding one under "requests"; an answer of another shape
    // gives an empty array.
    return doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("requests")).toArray();
}

QJsonArray FakeService::analytics() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(control("GET", QStringLiteral("/analytics")));
    return doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("analytics")).toArray();
}

bool FakeService::setDomainMode(const QString& domain, const QString& mode) const
{
    // Success is judged by a non-empty answer body. For "mtls1" and "refuse" this posts the text
    // refuse to /domain/mtls1/mode.
    return !control("POST", QStringLiteral("/domain/%1/mode").arg(domain), mode.toUtf8()).isEmpty();
}

} // namespace tanvex::testbed
