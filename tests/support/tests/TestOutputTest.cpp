#include "tests/support/TestOutput.h"

#include "common/core/coroutines/TestDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool under(const QString& path, const QString& folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// Whatever a test writes, by a relative path, into its output folder or into the standard
// folders of the test mode, stays under the build folder.
TEST(TestOutputTest, RelativePathsOutputAndTheStandardFoldersAreUnderTheBuildFolder)
{
    const QString build = qEnvironmentVariable("TANVEX_BINARY_DIR");
    ASSERT_FALSE(build.isEmpty());
    EXPECT_TRUE(under(QDir::currentPath(), build)) << QDir::currentPath().toStdString();
    EXPECT_TRUE(under(tanvex::tests::testOutputPath(QStringLiteral("x.png")), build));
    for (const auto location :
         {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation,
          QStandardPaths::GenericDataLocation, QStandardPaths::DocumentsLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(under(path, build)) << path.toStdString();
    }
}

// What a test process would otherwise share with the machine and the other tests: the user's
// folders are its own, under the build folder; the helper socket is a path where nothing is; no
// bus is there to reach.
TEST(TestIsolationTest, TheProcessHasFoldersOfItsOwnAndNoHelperOrBusOfTheMachine)
{
    const QString build = qEnvironmentVariable("TANVEX_BINARY_DIR");
    const QString home = qEnvironmentVariable("HOME");
    EXPECT_TRUE(under(home, build)) << home.toStdString();
    EXPECT_TRUE(QFileInfo(home).fileName().startsWith(u"home-")) << "a folder of this process";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = qEnvironmentVariable(name);
        EXPECT_TRUE(under(folder, home) && QFileInfo(folder).isDir()) << name << "=" << folder.toStdString();
    }
    const QFileInfo runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    ASSERT_TRUE(runtime.isDir()) << runtime.filePath().toStdString();
    EXPECT_EQ(runtime.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), runtime.filePath());

    const QString socket = qEnvironmentVariable("TANVEX_HELPER_SOCKET");
    ASSERT_FALSE(socket.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(socket)) << socket.toStdString();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        const QString address = qEnvironmentVariable(name);
        ASSERT_TRUE(address.startsWith(u"unix:path=")) << name << "=" << address.toStdString();
        EXPECT_FALSE(QFileInfo::exists(address.mid(10))) << name << "=" << address.toStdString();
    }
}

// A named host would need the machine's resolvers: the connection is refused at once, before
// any lookup. A test's own server is reached by its address.
TEST(TestIsolationTest, ANamedHostIsRefusedAtOnceAndAnAddressIsReached)
{
    QNetworkAccessManager manager;
    const auto get = [&](const QString& url) {
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        EXPECT_TRUE(tanvex::common::coroutines::processEventsUntil([&] { return reply->isFinished(); }));
        return reply->error();
    };
    for (const char* named : {"http://service.tanvex.test/", "https://service.tanvex.test/"}) {
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(named)));
        ASSERT_EQ(proxies.size(), 1) << named;
        EXPECT_EQ(proxies[0].hostName(), QStringLiteral("127.0.0.1")) << named;
        // refused by the "proxy", not looked up
        const QNetworkReply::NetworkError error = get(QString::fromLatin1(named));
        EXPECT_NE(error, QNetworkReply::NoError) << named;
        EXPECT_NE(error, QNetworkReply::HostNotFoundError) << named;
    }
    for (const char* direct : {"http://127.0.0.1:1/", "http://[::1]:1/", "http://localhost:1/"}) {
        EXPECT_EQ(QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(direct))),
                  QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::NoProxy)})
            << direct;
    }

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    EXPECT_EQ(get(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), QNetworkReply::NoError);
}

} // namespace
