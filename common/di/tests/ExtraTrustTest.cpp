/*
 * Checks how extra certificate authorities are read from a file and added to a client's TLS
 * set-up, and how the IP lookup address follows its settings. The machine's own authorities serve
 * as sample certificates, so no certificate files are needed. Files are written to a temporary
 * directory that goes away with its test.
 */
#include "common/di/ExtraTrust.h"
#include "common/di/keys/IpLookupKeys.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::common::di {
namespace {

class ExtraTrustTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The QFile is closed, and its buffer flushed, when it leaves scope here, so the caller
        // can read the complete file through the returned path.
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ExtraTrustTest, AFileOfPemCertificatesGivesThemAll)
{
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    // The file needs two certificates to show that reading goes on after the first, so the machine
    // must know at least two authorities.
    ASSERT_GE(system.size(), 2);
    const QString path = write(QStringLiteral("two.crt"), system[0].toPem() + system[1].toPem());
    const Result<QList<QSslCertificate>> read = readCaFile(path);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    EXPECT_EQ(*read, (QList<QSslCertificate>{system[0], system[1]}));
}

TEST_F(ExtraTrustTest, AMissingOrEmptyFileIsAnIoFailureNamingIt)
{
    // Two different ways to end up with no certificate: a file that cannot be opened, and one that
    // opens but holds a line of text without a PEM block.
    for (const QString& path :
         {dir.filePath(QStringLiteral("absent.crt")), write(QStringLiteral("empty.crt"), "not a certificate\n")}) {
        const Result<QList<QSslCertificate>> read = readCaFile(path);
        ASSERT_FALSE(read) << path.toStdString();
        EXPECT_EQ(read.error().kind, ErrorKind::Io);
        EXPECT_TRUE(read.error().message.contains(path)) << read.error().message.toStdString();
    }
}

TEST_F(ExtraTrustTest, TheClientTrustsTheSystemAndTheExtraAuthoritiesOrIsLeftAlone)
{
    network::HttpClientConfig untouched;
    trustAlso(untouched, {});
    // An empty list must not install a hook at all.
    EXPECT_FALSE(untouched.tls.configure);

    const QSslCertificate extra = QSslConfiguration::systemCaCertificates().value(0);
    network::HttpClientConfig config;
    trustAlso(config, {extra});
    ASSERT_TRUE(config.tls.configure);
    const Result<QSslConfiguration> tls = config.tls.configure(QUrl(QStringLiteral("https://127.0.0.1:1/")));
    ASSERT_TRUE(tls);
    EXPECT_TRUE(tls->caCertificates().contains(extra));
    // The extra authority is itself taken from the system's list, so the total need not grow; a
    // smaller one would mean that the defaults had been replaced.
    EXPECT_GE(tls->caCertificates().size(), QSslConfiguration::defaultConfiguration().caCertificates().size());
    EXPECT_TRUE(tls->localCertificate().isNull()); // presents no identity
}

TEST(IpLookupKeysTest, TheAddressComesFromTheSettingsAndBlankMeansTheDefault)
{
    QTemporaryDir dir;
    settings::ObservableSettings settings(dir.filePath(QStringLiteral("s.ini")));
    const network::IpServiceAddress builtIn;
    // The settings file is new, so neither key has an entry and both defaults apply.
    EXPECT_EQ(ipServiceAddress(settings).scheme, builtIn.scheme);
    EXPECT_EQ(ipServiceAddress(settings).host, builtIn.host);

    settings.putString(IpLookupKeys::Scheme().key(), QStringLiteral("https"));
    settings.putString(IpLookupKeys::Host().key(), QStringLiteral("127.0.0.1:4711"));
    EXPECT_EQ(ipServiceAddress(settings).scheme, QStringLiteral("https"));
    EXPECT_EQ(ipServiceAddress(settings).host, QStringLiteral("127.0.0.1:4711"));

    // Two spaces trim to nothing, so the host returns to its default although an entry exists.
    settings.putString(IpLookupKeys::Host().key(), QStringLiteral("  "));
    EXPECT_EQ(ipServiceAddress(settings).host, builtIn.host);
}

} // namespace
} // namespace tanvex::common::di
