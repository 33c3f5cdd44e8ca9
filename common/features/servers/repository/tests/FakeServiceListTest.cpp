// The list the local fake service serves, fetched over its TLS API domains (the first set to
// answer 500) and stored.
#include "common/core/network/http/tests/NetworkTestSupport.h"
#define TANVEX_TEST_QSTRING_PRINTTO
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/network/domains/DomainsManagerImpl.h"
#include "common/core/network/domains/tests/FakeApiDomainsSource.h"
#include "common/features/servers/dao/ServersDao_Impl.h"
#include "common/features/servers/repository/ServersKeys.h"
#include "common/features/servers/repository/ServersRepositoryImpl.h"
#include "common/features/servers/repository/tests/Fakes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>

#include "common/features/account/testing/FakeAccountRepository.h"

#include <gtest/gtest.h>

namespace tanvex::common::servers {
namespace {

// Runs the Python fake service as a child process for each test. SetUp goes on until the service
// has described itself in service.json; the tests read its domains, CA file, key and control URL
// from there.
class FakeServiceListTest : public database::testing::TempDatabase {
protected:
    void SetUp() override
    {
        m_service.setProgram(qEnvironmentVariable("TANVEX_PYTHON", QStringLiteral("python3")));
        // TANVEX_SOURCE_DIR must name the source tree: unset, it reads as empty and the script
        // path would start at /tools.
        m_service.setArguments(
            {qEnvironmentVariable("TANVEX_SOURCE_DIR") + QStringLiteral("/tools/fake_service/fake_service.py"),
             QStringLiteral("--profile"), m_profile.path(), QStringLiteral("--servers"), QStringLiteral("40")});
        // The script's errors show in the test's own output; its standard output is dropped.
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.setStandardOutputFile(QProcess::nullDevice());
        m_service.start();
        ASSERT_TRUE(m_service.waitForStarted(10000));
        const QString json = m_profile.filePath(QStringLiteral("service.json"));
        // A started process isn't yet a ready one. The file can exist before its content is
        // written, so its size is checked too.
        processUntil([&] { return QFile::exists(json) && QFile(json).size() > 0; });
        QFile f(json);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        service = QJsonDocument::fromJson(f.readAll()).object();
    }

    // Asks the service to stop, and kills it if it is still running after 5 s. The last wait lets
    // the process end before its QProcess is destroyed.
    void TearDown() override
    {
        m_service.terminate();
        if (!m_service.waitForFinished(5000)) {
            m_service.kill();
            m_service.waitForFinished(5000);
        }
    }

    // Posts the mode as plain text to the control URL: api1 and 500 go to /domain/api1/mode with
    // the body 500. The reply arrives through the event loop, hence the pumping.
    void setMode(const QString& domain, const QByteArray& mode)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(service[QStringLiteral("control_url")].toString() + QStringLiteral("/domain/") +
                                     domain + QStringLiteral("/mode")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        QNetworkReply* reply = nam.post(request, mode);
        processUntil([reply] { return reply->isFinished(); });
        ASSERT_EQ(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }

    // Declared before m_service, so the directory is removed only after the process object is
    // gone.
    QTemporaryDir m_profile;
    QProcess m_service;
    QJsonObject service;
};

TEST_F(FakeServiceListTest, ServedListIsDecipheredAndStored)
{
    // With this domain failing, the fetch can succeed only if it moves on to the next one.
    setMode(QStringLiteral("api1"), "500");
    QStringList domains;
    for (const QJsonValue& d : service[QStringLiteral("api_domains")].toArray()) {
        domains.append(d.toString());
    }
    ASSERT_GE(domains.size(), 2);
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(service[QStringLiteral("ca_file")].toString());
    network::HttpClientConfig config;
    // Certificate checks stay on; the service's CA replaces the default list, so certificates it
    // signed verify and others don't.
    config.tls.configure = [ca](const QUrl&) -> Result<QSslConfiguration> {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(ca);
        return ssl;
    };
    auto client = std::make_shared<network::HttpClient>(config);
    auto manager = std::make_shared<network::DomainsManagerImpl>(
        std::make_shared<network::testing::FakeApiDomainsSource>(QStringList{}, domains.mid(0, 2)),
        utils::AppIdentityPreview::instance(), client, client, client, client);
    auto settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    // Must precede the fetch, which deciphers the list with this key.
    tests::drive(settings->set(ServerListKey(), service[QStringLiteral("server_list_key")].toString()));
    auto dao = std::make_shared<ServersDao_Impl>(*db);
    ServersRepositoryImpl repository(dao, manager, settings, std::make_shared<testing::GunzipAppUtils>(),
                                     std::make_shared<account::testing::FakeAccountRepository>(),
                                     std::make_shared<OpenSslCryptoProvider>());

    const Result<void> result = tests::drive(repository.fetchServers());
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    EXPECT_TRUE(tests::drive(dao->hasSharedServers()));
    const QList<ServerModel> shared = tests::drive(coroutines::first(repository.sharedServers()));
    // Tied to the 40 servers requested in SetUp; change both together.
    EXPECT_EQ(shared.size(), 38);
    // The ca part comes first in the joined material, so its opening tag starts the text.
    EXPECT_TRUE(tests::drive(repository.openVPNConfig()).startsWith(QStringLiteral("<ca>")));
}

} // namespace
} // namespace tanvex::common::servers
