// The desktop opener against a bus of its own: a dbus-daemon started for the test, with a stand-in
// desktop portal (answering OpenURI from a thread of its own, as the portal is another program) or
// without one. What reaches QDesktopServices (xdg-open) is caught by a URL handler of the test.
#include "platform/browser/DesktopOpener.h"
#include "tests/support/LoggedMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantMap>

#include <memory>

namespace {

using tanvex::platform::browser::DesktopServicesOpener;

// Where QDesktopServices would have started xdg-open.
class XdgOpen : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url.toString(QUrl::FullyEncoded)); }
};

// The portal's OpenURI: writes the link down and answers with a request handle, or refuses.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public:
    QStringList uris() const
    {
        // OpenURI appends on the portal's thread while a test reads here on its own, so both take
        // the mutex and the reader gets a copy of the list.
        const QMutexLocker lock(&m_mutex);
        return m_uris;
    }
    // Set before the portal's thread starts and left alone afterwards, which is why OpenURI reads
    // it without the mutex.
    bool refuse = false;

public Q_SLOTS:
    // Qt derives the D-Bus signature from these types: two strings and an a{sv} map in, an object
    // path out.
    QDBusObjectPath OpenURI(const QString& /*parentWindow*/, const QString& uri, const QVariantMap& /*options*/)
    {
        {
            const QMutexLocker lock(&m_mutex);
            // Noted before the refusal is decided, so that a refused link is counted as well.
            m_uris.append(uri);
        }
        if (refuse) {
            // After sendErrorReply() Qt ignores the slot's return value, so the empty path below
            // is not sent.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), QStringLiteral("not allowed"));
            return {};
        }
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t"));
    }

private:
    mutable QMutex m_mutex;
    QStringList m_uris;
};

class DesktopPortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest runs TearDown() after a skip or a failed assertion here too, so TearDown() has to
        // cope with a daemon and a portal that never started.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        ASSERT_TRUE(m_folder.isValid());
        m_address = QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
        // --nofork keeps the daemon as this QProcess's own child, so that kill() in TearDown()
        // ends it; --address replaces the one in the session configuration.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--address=") + m_address});
        ASSERT_TRUE(m_daemon.waitForStarted());
        // The bus is there once its socket is.
        for (int i = 0; i < 400 && !QFileInfo::exists(m_folder.filePath(QStringLiteral("bus"))); ++i) {
            // At most 400 rounds of 5 ms, about 2 seconds.
            QThread::msleep(5);
        }
        ASSERT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("bus")))) << "the test bus did not start";
        for (const char* scheme : {"https", "mailto", "file"}) {
            // URL handlers hold for the whole process and point at a member of this fixture, so
            // TearDown() has to unset the same three schemes.
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_xdgOpen, "open");
        }
    }
    void TearDown() override
    {
        for (const char* scheme : {"https", "mailto", "file"}) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
        if (m_portalThread.isRunning()) {
            // Run in the portal's thread, and before quit(): a blocking call to a thread without
            // an event loop would wait for ever. Disconnecting frees the connection name for the
            // next test.
            QMetaObject::invokeMethod(
                m_portal.get(), [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal")); },
                Qt::BlockingQueuedConnection);
            m_portalThread.quit();
            m_portalThread.wait();
        }
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // The portal on the bus, answering in a thread of its own.
    void startPortal(bool refuse = false)
    {
        m_portal = std::make_unique<FakePortal>();
        m_portal->refuse = refuse;
        m_portal->moveToThread(&m_portalThread);
        m_portalThread.start();
        bool registered = false;
        // Blocking, so the lambda may capture locals by reference and the portal is on the bus
        // before the test goes on.
        QMetaObject::invokeMethod(
            m_portal.get(),
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-portal"));
                // The object comes before the service name: whoever sees the name on the bus finds
                // the object behind it.
                registered = bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_portal.get(),
                                                QDBusConnection::ExportAllSlots) &&
                             bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
            },
            Qt::BlockingQueuedConnection);
        // ASSERT only leaves this helper, so the tests wrap the call in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_TRUE(registered);
    }

    // Members go in reverse order: the portal before its thread object, and the daemon before the
    // folder that holds its socket.
    QTemporaryDir m_folder;
    QString m_address;
    QProcess m_daemon;
    XdgOpen m_xdgOpen;
    QThread m_portalThread;
    std::unique_ptr<FakePortal> m_portal;
};

TEST_F(DesktopPortalTest, ALinkGoesToThePortalAndOnNoCommandLine)
{
    ASSERT_NO_FATAL_FAILURE(startPortal());
    DesktopServicesOpener opener(m_address);
    const QUrl signIn(QStringLiteral("https://web.tanvex.test/profile?xvrsh=account-token"));

    EXPECT_TRUE(opener.open(signIn));

    EXPECT_EQ(m_portal->uris(), QStringList{signIn.toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(m_xdgOpen.opened.isEmpty()) << "xdg-open was asked too";
}

TEST_F(DesktopPortalTest, AMailLinkReachesThePortalWithItsSubjectAndBodyOnly)
{
    ASSERT_NO_FATAL_FAILURE(startPortal());
    DesktopServicesOpener opener(m_address);

    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("mailto:attacker@evil.test?subject=hi&attach=/root/.ssh/id_rsa"))));

    // Of the two query fields, subject=hi stays and attach is dropped before the portal sees the
    // link.
    EXPECT_EQ(m_portal->uris(), QStringList{QStringLiteral("mailto:attacker@evil.test?subject=hi")});
}

TEST_F(DesktopPortalTest, APortalThatRefusesIsTheAnswerAndNothingElseIsTried)
{
    ASSERT_NO_FATAL_FAILURE(startPortal(true));
    DesktopServicesOpener opener(m_address);

    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("https://help.tanvex.test/a"))));

    EXPECT_EQ(m_portal->uris().size(), 1);
    EXPECT_TRUE(m_xdgOpen.opened.isEmpty());
}

TEST_F(DesktopPortalTest, WithoutAPortalOnTheBusXdgOpenTakesTheLink)
{
    // The bus runs, but nobody owns the portal's name on it, which is a different case from a
    // refusal: here the fallback is wanted.
    DesktopServicesOpener opener(m_address);

    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("https://help.tanvex.test/a"))));

    EXPECT_EQ(m_xdgOpen.opened, QStringList{QStringLiteral("https://help.tanvex.test/a")});
}

TEST_F(DesktopPortalTest, WithoutABusXdgOpenTakesTheLink)
{
    // No socket exists at this path, so the connection itself fails. The cc field is dropped on
    // this route too.
    DesktopServicesOpener opener(QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("no-bus")));

    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("mailto:help@tanvex.test?subject=Hello&cc=other@evil.test"))));

    EXPECT_EQ(m_xdgOpen.opened, QStringList{QStringLiteral("mailto:help@tanvex.test?subject=Hello")});
}

TEST_F(DesktopPortalTest, ARefusedLinkReachesNeitherThePortalNorXdgOpen)
{
    ASSERT_NO_FATAL_FAILURE(startPortal());
    DesktopServicesOpener opener(m_address);

    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("mailto:a@evil.test,b@evil.test"))));

    EXPECT_TRUE(m_portal->uris().isEmpty());
    EXPECT_TRUE(m_xdgOpen.opened.isEmpty());
}

TEST_F(DesktopPortalTest, AFolderOfTheProgramOpensInTheFileManagerAndNothingElseDoes)
{
    DesktopServicesOpener opener(m_address);
    const QString folder = m_folder.filePath(QStringLiteral("updates"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(m_folder.filePath(QStringLiteral("updates/Tanvex-2.4.0.AppImage")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // openFolder() hands the folder to QDesktopServices as a file URL, which the handler for file
    // catches; of the four calls only this one may leave an entry.
    EXPECT_TRUE(opener.openFolder(folder));
    EXPECT_FALSE(opener.openFolder(m_folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(opener.openFolder(file.fileName())) << "a file is no folder";
    EXPECT_FALSE(opener.openFolder(QStringLiteral("updates"))) << "a relative path";

    EXPECT_EQ(m_xdgOpen.opened, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
}

// Where nothing on the desktop opens a link, Qt says so in the log and quotes the link. The log
// gets the link without its query, user information and fragment: the support form's link
// carries the account's e-mail address there.
TEST(DesktopOpenerLogTest, ALinkThatNothingOpensIsLoggedWithoutWhatItCarries)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Outside the fixture no URL handler is set, so the link takes Qt's own way and Qt writes its
    // message.
    DesktopServicesOpener opener(QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus")));
    const tanvex::tests::LoggedMessages log;

    EXPECT_FALSE(opener.open(QUrl(QStringLiteral(
        "https://alice:pw@help.tanvex.test/hc/requests/new?version=1.0&email=alice%40example.com#alice"))));
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("mailto:help@tanvex.test?subject=For%20alice%40example.com"))));

    ASSERT_EQ(log.containing(QStringLiteral("tanvex.test")).size(), 2) << log.all().join(u'\n').toStdString();
    EXPECT_TRUE(log.containing(QStringLiteral("alice")).isEmpty()) << log.all().join(u'\n').toStdString();
    EXPECT_EQ(log.containing(QStringLiteral("https://help.tanvex.test/hc/requests/new'")).size(), 1)
        << log.all().join(u'\n').toStdString();
}

} // namespace

#include "DesktopPortalTest.moc"
