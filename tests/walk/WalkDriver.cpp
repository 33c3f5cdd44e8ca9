// The user's walk through the real program, loaded into it with LD_PRELOAD by the walk test.
// It shares the program's Qt (the system's shared libraries), so Qt's test input reaches the
// program's own window. It only presses keys and clicks; it never calls the program's code.
//
// Environment (set by the walk test):
//   TANVEX_WALK_PHASE     "first" (the whole path), "again" (the second start, same profile),
//                         "restarts" (servers that restart while connected), "signup" (a sign-up
//                         after a sign-out) or "signedup" (the start after it)
//   TANVEX_WALK_OUT       folder for the pictures, the log of steps and the notes between phases
//   TANVEX_WALK_CONTROL   the fake service's control URL
//   TANVEX_WALK_EMAIL, TANVEX_WALK_PASSWORD   the account the user signs in to
//   TANVEX_WALK_NETNS, TANVEX_WALK_PING       the tunnel's namespace and an address behind the tunnel
//   TANVEX_WALK_HELPER_LINK   the link to the helper's socket that the program talks to (the walk
//                             takes it away for a moment: no helper running)
//   TANVEX_WALK_SERVER_CHECK  the VPN server's password check, which a step makes refuse everyone
//   TANVEX_WALK_PING_IKEV2    an address behind the IKEv2 server, reached through its tunnel
//   TANVEX_WALK_RESTART       where the walk asks the walk test to restart a server ("openvpn" or
//                             "ikev2" on a line; "restarted" is the answer once it is up again), to
//                             move the uplink's address ("move"; "moved"), to have the network
//                             hand out a route ("push"; "pushed") and how many packets left
//                             outside the tunnel since the last of these ("outside"; "outside
//                             <count>")
#include "tests/walk/KnownWarnings.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

const QString kBusyEmail = QStringLiteral("busy@tanvex.test");
const QString kNoDevicesEmail = QStringLiteral("nodevices@tanvex.test");
const QString kBusyPassword = QStringLiteral("busy-pass-4410");
const QString kLostEmail = QStringLiteral("lost@tanvex.test");
const QString kRestoredPassword = QStringLiteral("found-pass-5318");
const QString kSignUpPassword = QStringLiteral("newcomer-pass-6642");

// The one bound of every step: far beyond what any step takes on a loaded machine.
constexpr int kStepLimitMs = 30000;
// A connect goes through the helper and openvpn, possibly over more than one server.
constexpr int kConnectLimitMs = 90000;
// After a move of the uplink's address, the window says Connecting... within the first bound and
// Connected again within the second (both from the move).
constexpr int kMoveNoticedMs = 5000;
constexpr int kMoveReconnectedMs = 20000;
// A window that has drawn no frame for this long is still (a transition draws every frame).
constexpr qint64 kQuietMs = 400;

QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// Children of the program (the web engine's processes, an opener) must not load the walk.
__attribute__((constructor)) void forgetThePreload()
{
    ::unsetenv("LD_PRELOAD");
}

struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every warning, critical message and fatal error the program prints, in any category, its own
// and Qt's, but the known outside ones and those its phase brings about (KnownWarnings.h). The walk fails on any of
// them; the walk test looks for the same in the program's whole output.
bool isWarning(QtMsgType type, const char* category, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        return false;
    }
    return !tanvex::walk::isExpectedWarning(qEnvironmentVariable("TANVEX_WALK_PHASE"),
                                            QString::fromLatin1(category ? category : "default"), text);
}

// The warnings heard while the program runs, each with the step it came in.
struct Warnings {
    QMutex mutex;
    QString step = QStringLiteral("the start");
    QStringList heard;
    QtMessageHandler previous = nullptr;
};

Warnings& warnings()
{
    static Warnings heard;
    return heard;
}

void hearMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Warnings& w = warnings();
    if (isWarning(type, context.category, text)) {
        const QMutexLocker lock(&w.mutex);
        w.heard.append(QStringLiteral("in step %1: %2: %3")
                           .arg(w.step, QLatin1StringView(context.category ? context.category : "default"), text));
    }
    if (w.previous) {
        w.previous(type, context, text);
    }
}

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Where the desktop would open links: the walk writes them down instead (the platform's edge).
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

// While it lives, the VPN server's password check refuses every login, or (`slowMs`) answers as
// before only after that time, so that a connection stays in its sign-in meanwhile (the test
// equipment's script is put back afterwards, also when the step fails).
class ServerRefusal {
public:
    explicit ServerRefusal(QString check, int slowMs = 0) : m_check(std::move(check))
    {
        QFile script(m_check);
        if (!script.open(QIODevice::ReadOnly)) {
            throw StepFailed("cannot read the VPN server's password check");
        }
        m_original = script.readAll();
        script.close();
        if (slowMs > 0) {
            QByteArray slow = m_original;
            slow.insert(slow.indexOf('\n') + 1, QByteArray("sleep ") + QByteArray::number(slowMs / 1000) + '\n');
            write(slow);
        } else {
            write("#!/bin/sh\nexit 1\n");
        }
    }
    ~ServerRefusal() { write(m_original); }
    ServerRefusal(const ServerRefusal&) = delete;
    ServerRefusal& operator=(const ServerRefusal&) = delete;

private:
    void write(const QByteArray& text) const
    {
        QFile script(m_check);
        if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            script.write(text);
        }
    }

    QString m_check;
    QByteArray m_original;
};

class Walk : public QObject {
public:
    Walk() : m_out(env("TANVEX_WALK_OUT")) {}
    ~Walk() override
    {
        // The links' recorder goes with the walk: the desktop is told first.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void run()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        bool ok = true;
        try {
            walk(pathOf(env("TANVEX_WALK_PHASE")));
            step(QStringLiteral("the program printed no warning"));
            const QMutexLocker lock(&warnings().mutex);
            require(warnings().heard.isEmpty(),
                    qPrintable(QStringLiteral("the program warned:\n") + warnings().heard.join(QLatin1Char('\n'))));
        } catch (const StepFailed& e) {
            ok = false;
            report(QStringLiteral("FAIL %1: %2").arg(m_step, QString::fromUtf8(e.what())));
            dumpTree();
            if (m_window) {
                m_window->grabWindow().save(QDir(m_out).filePath(QStringLiteral("failed.png")));
            }
        }
        saveNotes();
        report(ok ? QStringLiteral("WALK PASSED") : QStringLiteral("WALK FAILED"));
        if (m_window && ok && env("TANVEX_WALK_PHASE") == QLatin1StringView(tanvex::walk::kAfterSignUpPhase)) {
            // At the end the user quits with Ctrl+Q, as a desktop program is quit: the program ends
            // as with its window's close button. One still running after 10 s ends with status 4.
            QTest::keyClick(m_window, Qt::Key_Q, Qt::ControlModifier);
            QTimer::singleShot(10000, this, [this] {
                report(QStringLiteral("Ctrl+Q did not quit the program"));
                QCoreApplication::exit(4);
            });
            return;
        }
        // The user closes the window; the program ends with it.
        if (m_window) {
            m_window->close();
        } else {
            QCoreApplication::exit(3);
        }
    }

private:
    // ----- the path ------------------------------------------------------------------------------
    //
    // Each step is one thing the user does and what the window shows for it: a method below and a
    // row in its phase's table, in the order the user goes. A new step goes where it belongs in
    // the path; what a later step needs from an earlier one goes through members or m_notes.

    struct Step {
        const char* name;
        void (Walk::*run)();
    };

    // The first start: the whole path.
    static const std::vector<Step>& firstPath()
    {
        static const std::vector<Step> path{
            {"1 first start: the splash", &Walk::splash},
            {"1 first start: the main screen, idle, on the optimal server, with the greeting",
             &Walk::mainScreenWithGreeting},
            {"2 the menu opens and closes", &Walk::menuOpensAndCloses},
            {"2 the support sheet left open: the main screen comes back with it open and working",
             &Walk::supportSheetAfterLeavingTheMainScreen},
            {"2 a link no program on this desktop opens: the user is told", &Walk::aLinkNoProgramOpens},
            {"2 sign in: a wrong password first", &Walk::signInWithAWrongPassword},
            {"2 sign in while the service is down", &Walk::signInWhileTheServiceIsDown},
            {"2 sign in with the right password", &Walk::signInWithTheRightPassword},
            {"2 the account screen shows the account", &Walk::accountScreen},
            {"2 an FAQ article as root: it opens and the program goes on", &Walk::faqArticleAsRoot},
            {"3 the countries screen: both tabs", &Walk::countriesBothTabs},
            {"3 a country, a city", &Walk::countryAndCity},
            {"4 the settings screen: the recommended websites after connecting, on", &Walk::websitesAfterConnectingOn},
            {"4 connect with no tunnel helper running: the extension pop-up and its action",
             &Walk::connectWithoutTheHelper},
            {"4 connect, the helper stops answering once it started openvpn: told within the check's time; "
             "answering again, the pop-up goes and the connection ends",
             &Walk::connectWhileTheHelperStopsAnswering},
            {"4 connect: Connecting, then Connected through the helper and openvpn", &Walk::connectThroughTheHelper},
            {"4 a ping across the tunnel answers", &Walk::pingAcrossTheTunnel},
            {"4 the websites screen opens 1.25 s after connecting", &Walk::websitesScreenAfterConnecting},
            {"4 add a site and open it", &Walk::addASiteAndOpenIt},
            {"5 disconnect: Idle", &Walk::disconnectToIdle},
            {"5 connect while every server refuses the user: the error for its hold, then Idle",
             &Walk::connectRefusedShowsTheErrorForItsHold},
            {"5 Chinese from the account screen", &Walk::chineseFromTheAccountScreen},
            {"5 sign out", &Walk::signOut},
            {"5 sign in at the device limit: Manage devices lists the account's devices",
             &Walk::manageDevicesAtTheLimit},
            {"5 a device signed out from the list: the sign-in goes through", &Walk::signOutADeviceAtTheLimit},
            {"5 sign out again", &Walk::signOut},
            {"5 the device limit with no device to list: Manage devices opens the web sign-in",
             &Walk::manageDevicesWithNoDeviceListed},
            {"5 a password restored with the code the service sent, and a sign-in with it",
             &Walk::restoreAPasswordByEmail},
            {"5 sign out after the restored sign-in", &Walk::signOut},
        };
        return path;
    }

    // The second start, in the profile the first one left.
    static const std::vector<Step>& againPath()
    {
        static const std::vector<Step> path{
            {"6 the second start: the main screen as it was left", &Walk::againMainScreenAsLeft},
            {"6 started again while it runs: the new start hands over, the window comes to the front",
             &Walk::aStartWhileItRunsHandsOver},
            {"6 signed out as it was left", &Walk::againSignedOutAsLeft},
            {"6 signed in again, the countries screen shows the stored list", &Walk::againSignedInWithTheStoredList},
        };
        return path;
    }

    // A sign-up after a sign-out, in the profile the second start left (signed in).
    static const std::vector<Step>& signUpPath()
    {
        static const std::vector<Step> path{
            {"7 a sign-up after a sign-out: the main screen, signed in", &Walk::mainScreenSignedIn},
            {"7 sign out", &Walk::signOut},
            {"7 sign up with a new address: signed in with it", &Walk::signUpWithANewAddress},
        };
        return path;
    }

    // The start after the sign-up.
    static const std::vector<Step>& afterSignUpPath()
    {
        static const std::vector<Step> path{
            {"8 the start after the sign-up: still signed in with the new address", &Walk::stillSignedUp},
        };
        return path;
    }

    // Servers that restart while the program is connected, over OpenVPN and over IKEv2, in the
    // profile the second start left (signed in).
    static const std::vector<Step>& restartsPath()
    {
        static const std::vector<Step> path{
            {"R the main screen, signed in", &Walk::mainScreenSignedIn},
            {"R the settings screen: the recommended websites after connecting, off",
             &Walk::websitesAfterConnectingOff},
            {"R connect over OpenVPN: Connected, a ping across the tunnel answers", &Walk::connectOverOpenVpn},
            {"R the OpenVPN server restarts while connected: Connecting..., then Connected by itself, and a ping "
             "answers",
             &Walk::openVpnServerRestarts},
            {"R the uplink's address moves while connected over OpenVPN: Connecting..., then Connected by itself, "
             "a ping answers, and nothing left outside the tunnel meanwhile",
             &Walk::uplinksAddressMovesOverOpenVpn},
            {"R the network hands out a route while connected over OpenVPN (a /24 via the uplink's gateway, as a "
             "DHCP server's classless static route): still Connected, a ping answers, and nothing left outside the "
             "tunnel",
             &Walk::networkHandsOutARouteOverOpenVpn},
            {"R disconnect: Idle", &Walk::disconnectToIdle},
            {"R the IKEv2 server: Germany, the city Local IKEv2", &Walk::chooseTheIkev2Server},
            {"R connect over IKEv2: Connected, a ping through the tunnel answers", &Walk::connectOverIkev2},
            {"R the IKEv2 server restarts while connected: Connecting..., then Connected by itself, and a ping "
             "answers",
             &Walk::ikev2ServerRestarts},
            {"R disconnect: Idle", &Walk::disconnectToIdle},
        };
        return path;
    }

    static const std::vector<Step>& pathOf(const QString& phase)
    {
        if (phase == QLatin1StringView(tanvex::walk::kRestartsPhase)) {
            return restartsPath();
        }
        if (phase == QLatin1StringView(tanvex::walk::kSecondStartPhase)) {
            return againPath();
        }
        if (phase == QLatin1StringView(tanvex::walk::kSignUpPhase)) {
            return signUpPath();
        }
        if (phase == QLatin1StringView(tanvex::walk::kAfterSignUpPhase)) {
            return afterSignUpPath();
        }
        return firstPath();
    }

    void walk(const std::vector<Step>& path)
    {
        for (const Step& s : path) {
            step(QString::fromUtf8(s.name));
            (this->*s.run)();
        }
    }

    void splash()
    {
        waitForWindow();
        require(until([&] { return find(QStringLiteral("splashImage")); }), "no splash");
        shoot(QStringLiteral("01_splash"));
    }

    void mainScreenWithGreeting()
    {
        require(until([&] { return find(QStringLiteral("connectButton")) && find(QStringLiteral("chipLabel")); },
                      90000),
                "no main screen");
        // The greeting shows for a moment on the first Idle.
        require(until([&] { return !textOf(QStringLiteral("bubbleText")).isEmpty(); }), "no greeting");
        m_notes[QStringLiteral("greeting")] = textOf(QStringLiteral("bubbleText"));
        m_notes[QStringLiteral("idleLabel")] = textOf(QStringLiteral("connectButtonLabel"));
        m_notes[QStringLiteral("optimalChip")] = textOf(QStringLiteral("chipLabel"));
        require(!m_notes[QStringLiteral("optimalChip")].isEmpty(), "the server chip is empty");
        dumpTexts();
        shoot(QStringLiteral("02_main_idle_greeting"));
        waitForMainScreen();
    }

    void menuOpensAndCloses()
    {
        openMenu();
        shoot(QStringLiteral("03_menu"));
        closeMenu();
    }

    // The user opens the support sheet, leaves the main screen while it is open and comes back:
    // the main screen is made anew and its sheet is there as it was, and goes on working.
    void supportSheetAfterLeavingTheMainScreen()
    {
        const QRectF closed = sheetHeader();
        require(!closed.isEmpty() && closed.bottom() == m_window->height(),
                "the closed support sheet does not show its header at the bottom");
        openTheSheet(QStringLiteral("02a_support_sheet_open"));
        const QRectF open = sheetHeader();

        openMenu();
        QQuickItem* faq = menuRow(QStringLiteral("Faq"));
        require(faq, "no FAQ row in the menu");
        click(faq);
        require(until([&] { return find(QStringLiteral("faqList")) && !find(QStringLiteral("connectButton")); }),
                "no FAQ screen");
        settle();
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
        require(until([&] { return std::abs(sheetHeader().top() - open.top()) < 1; }),
                qPrintable(QStringLiteral("back on the main screen, the sheet's header is at %1, not at %2 where it "
                                          "was left open")
                               .arg(sheetHeader().top())
                               .arg(open.top())));
        require(inWindow(find(QStringLiteral("supportStartChat"))),
                "the open sheet's chat button is not in the window");
        shoot(QStringLiteral("02b_support_sheet_open_on_return"));
        closeTheSheet();
        require(sheetHeader() == closed, "the closed sheet's header is not where it was");
        shoot(QStringLiteral("02c_support_sheet_closed_again"));
    }

    // The support sheet's header on the main screen as drawn, or an empty rectangle.
    QRectF sheetHeader() const
    {
        QQuickItem* header = find(QStringLiteral("supportHeader"));
        return header ? header->mapRectToScene(QRectF(0, 0, header->width(), header->height())) : QRectF();
    }

    void openTheSheet(const QString& picture)
    {
        click(find(QStringLiteral("supportHeaderClick")));
        require(until([&] {
                    QQuickItem* chat = find(QStringLiteral("supportStartChat"));
                    return chat && inWindow(chat);
                }),
                "a tap on the support sheet's header does not open it");
        settle();
        shoot(picture);
    }

    void closeTheSheet()
    {
        click(find(QStringLiteral("supportHeaderClick")));
        require(until([&] { return sheetHeader().bottom() == m_window->height(); }),
                "a tap on the open sheet's header does not close it");
        settle();
    }

    void aLinkNoProgramOpens()
    {
        // The walk's desktop opens web pages (m_links) and nothing else: no program writes mail.
        openMenu();
        QList<QQuickItem*> icons;
        collect(root(), [](QQuickItem* i) { return i->objectName() == QStringLiteral("menuContactIcon"); }, icons);
        QQuickItem* mail = nullptr;
        for (QQuickItem* icon : icons) {
            if (icon->property("type").toString().contains(QStringLiteral("mail"), Qt::CaseInsensitive)) {
                mail = icon;
            }
        }
        require(mail, "no e-mail contact in the menu");
        click(mail);
        require(until([&] { return find(QStringLiteral("emailSupportOpen")); }), "no e-mail support pop-up");
        settle();
        click(find(QStringLiteral("emailSupportOpen")));
        require(until([&] { return !snackText().isEmpty(); }), "nothing tells the user that no mail program opens");
        m_notes[QStringLiteral("noMailProgram")] = snackText();
        report(QStringLiteral("  told: ") + snackText());
        require(snackText().contains(QStringLiteral("mail")), "the message does not say what could not be done");
        shoot(QStringLiteral("03a_no_mail_program"));
        click(find(QStringLiteral("emailSupportClose")));
        require(until([&] { return !find(QStringLiteral("emailSupportClose")); }), "the e-mail pop-up stays");
        require(until([&] { return snackText().isEmpty(); }), "the message stays");
        settle();
        if (drawerOpen()) {
            closeMenu();
        }
    }

    void signInWithAWrongPassword()
    {
        // Signed out on the first start: the menu offers the sign-in.
        openMenu();
        QQuickItem* signIn = menuRow(QStringLiteral("SignIn"));
        require(signIn, "no sign-in row in the menu while signed out");
        click(signIn);
        requireSignInForm();
        QQuickItem* tabs = find(QStringLiteral("authTabs"));
        QQuickItem* emailTab = findIn(tabs, QStringLiteral("tab1"));
        require(emailTab, "no e-mail tab");
        click(emailTab);
        require(until([&] { return find(QStringLiteral("authInput_Email")); }), "no e-mail field");
        settle();
        typeInto(QStringLiteral("authInput_Email"), env("TANVEX_WALK_EMAIL"));
        typeInto(QStringLiteral("authInput_Password"), env("TANVEX_WALK_PASSWORD") + QStringLiteral("x"));
        shoot(QStringLiteral("04_sign_in_filled"));
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return !snackText().isEmpty(); }), "no error for a wrong password");
        m_notes[QStringLiteral("wrongPasswordError")] = snackText();
        report(QStringLiteral("  the error: ") + snackText());
        settle();
        shoot(QStringLiteral("05_sign_in_wrong_password"));
        require(until([&] { return snackText().isEmpty(); }), "the error stays");
    }

    void signInWhileTheServiceIsDown()
    {
        clearField(QStringLiteral("authInput_Password"));
        typeInto(QStringLiteral("authInput_Password"), env("TANVEX_WALK_PASSWORD"));
        setApiDomains(QStringLiteral("refuse"));
        click(find(QStringLiteral("authPrimaryButton")));
        const bool told = until([&] { return !snackText().isEmpty() || find(QStringLiteral("popUpTitle")); });
        m_notes[QStringLiteral("serviceDownError")] = snackText();
        report(QStringLiteral("  the error: ") + snackText());
        settle();
        shoot(QStringLiteral("06_sign_in_service_down"));
        setApiDomains(QStringLiteral("normal"));
        require(told, "nothing tells the user that the service cannot be reached");
        dumpTexts();
        dismissPopUp();
        require(until([&] { return snackText().isEmpty(); }), "the error stays");
        require(until([&] { return find(QStringLiteral("authPrimaryButton")); }),
                "the sign-in form is gone after the failure");
    }

    void signInWithTheRightPassword()
    {
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return !find(QStringLiteral("authTabs")); }), "the sign-in form stays");
        dismissPopUp();
        settle();
        shoot(QStringLiteral("07_after_sign_in"));
    }

    void accountScreen()
    {
        if (!find(QStringLiteral("accountUI"))) {
            openAccount();
        }
        require(until([&] { return anyText([&](const QString& t) { return t.contains(env("TANVEX_WALK_EMAIL")); }); }),
                "the account screen does not show the e-mail address");
        settle();
        dumpTexts();
        shoot(QStringLiteral("08_account"));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // The FAQ's article about the version opens in a help window of its own; the walk runs as
    // root, where the web engine starts without its sandbox. The help centre is asked for the
    // article and the program goes on.
    void faqArticleAsRoot()
    {
        openMenu();
        QQuickItem* faq = menuRow(QStringLiteral("Faq"));
        require(faq, "no FAQ row in the menu");
        click(faq);
        require(until([&] { return find(QStringLiteral("faqList")); }), "no FAQ screen");
        settle();
        QList<QQuickItem*> rows;
        collect(root(), [](QQuickItem* i) { return i->objectName() == QStringLiteral("faqRow"); }, rows);
        // The third question: how to check the version, with its article.
        require(rows.size() > 2, "the FAQ has too few questions");
        QQuickItem* question = rows[2];
        click(question);
        QQuickItem* open = nullptr;
        require(until([&] { return (open = findIn(question, QStringLiteral("faqMainOption"))) != nullptr; }),
                "the version's question has no article button");
        settle();
        shoot(QStringLiteral("08b_faq_article_button"));
        click(open);
        QQuickWindow* article = nullptr;
        require(until([&] {
                    for (QWindow* w : QGuiApplication::topLevelWindows()) {
                        if (w != m_window && w->isVisible() && w->title() == QStringLiteral("Web")) {
                            article = qobject_cast<QQuickWindow*>(w);
                        }
                    }
                    return article != nullptr;
                }),
                "no help window");
        require(until([&] {
                    const QJsonArray asked =
                        QJsonDocument::fromJson(
                            control("GET", QStringLiteral("/requests?domain=help&path=/hc/en-us/articles/")))
                            .array();
                    return !asked.isEmpty();
                }),
                "the help centre was not asked for the article");
        article->close();
        // The program goes on.
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    void countriesBothTabs()
    {
        click(find(QStringLiteral("serversButton")));
        require(until([&] { return find(QStringLiteral("serverTabs")) && countryRows().size() > 3; }),
                "no countries screen with its list");
        settle();
        shoot(QStringLiteral("09_countries_first_tab"));
        m_notes[QStringLiteral("countries")] = allCountries().join(QLatin1Char(','));
        QQuickItem* serverTabs = find(QStringLiteral("serverTabs"));
        click(findIn(serverTabs, QStringLiteral("tab1")));
        settle();
        shoot(QStringLiteral("10_countries_second_tab"));
        click(findIn(serverTabs, QStringLiteral("tab0")));
        require(until([&] { return countryRows().size() > 3; }), "the first tab's list is gone");
        settle();
    }

    void countryAndCity()
    {
        QQuickItem* country = nullptr;
        require(until([&] {
                    QList<QQuickItem*> rows;
                    collect(
                        root(), [](QQuickItem* i) { return i->objectName().startsWith(QStringLiteral("countryRow_")); },
                        rows);
                    // Not Germany, whose first city may be the local IKEv2 responder's, which runs
                    // only in the IKEv2 phase: the country the walk picks here is an OpenVPN one.
                    for (QQuickItem* row : rows) {
                        if (inWindow(row) && row->height() > 0 &&
                            row->objectName() != QLatin1String("countryRow_DE")) {
                            country = row;
                            return true;
                        }
                    }
                    return false;
                }),
                "no country row in the window");
        m_notes[QStringLiteral("country")] = country->objectName();
        settle();
        click(country);
        require(until([&] { return find(QStringLiteral("countryServersList")) && serverRows().size() > 0; }),
                "no servers of the country");
        settle();
        dumpTexts();
        shoot(QStringLiteral("12_country_cities"));
        click(serverRows().first());
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
        m_notes[QStringLiteral("chosenChip")] = textOf(QStringLiteral("chipLabel"));
        require(m_notes[QStringLiteral("chosenChip")] != m_notes[QStringLiteral("optimalChip")],
                "the chip still shows the optimal server");
        QQuickItem* flag = find(QStringLiteral("chipFlag"));
        require(flag && flag->width() > 0 && flag->property("hasFlag").toBool(), "the chip's flag is not drawn");
        shoot(QStringLiteral("13_main_chosen_server"));
    }

    void websitesAfterConnectingOn()
    {
        openMenu();
        click(find(QStringLiteral("menuSettings")));
        require(until([&] { return find(QStringLiteral("showWebsitesSwitch")) && !drawerOpen(); }),
                "no settings screen with the websites switch");
        settle();
        require(!find(QStringLiteral("showWebsitesSwitch"))->property("checked").toBool(),
                "the websites switch is on before the user turns it on");
        shoot(QStringLiteral("13a_settings"));
        click(find(QStringLiteral("showWebsitesSwitch")));
        require(until([&] {
                    QQuickItem* on = find(QStringLiteral("showWebsitesSwitch"));
                    return on && on->property("checked").toBool();
                }),
                "the websites switch does not turn on");
        dismissPopUp();
        settle();
        shoot(QStringLiteral("13b_settings_websites_on"));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // The helper's socket is gone for a moment (the link the program talks to is taken away).
    void connectWithoutTheHelper()
    {
        const QString link = env("TANVEX_WALK_HELPER_LINK");
        require(QFileInfo(link).isSymLink(), "no link to the helper's socket");
        const QString socket = QFile::symLinkTarget(link);
        require(QFile::remove(link), "the link to the helper's socket cannot be taken away");
        const auto putBack = [&] { QFile::link(socket, link); };
        try {
            click(find(QStringLiteral("connectButton")));
            require(until([&] { return find(QStringLiteral("openExtensionSettings")); }),
                    "no extension pop-up while no helper runs");
            m_notes[QStringLiteral("extensionTitle")] = textOf(QStringLiteral("popUpTitle"));
            shoot(QStringLiteral("14a_extension_pop_up"));
            click(find(QStringLiteral("openExtensionSettings")));
            require(until([&] { return !snackText().isEmpty(); }), "the pop-up's action tells nothing");
            const QString told = snackText();
            report(QStringLiteral("  told: ") + told);
            const QString command = QGuiApplication::clipboard()->text();
            // Through sudo, unless the walk runs as root; on the clipboard, not in the message (a
            // short sentence that does not cover the window).
            require(command.startsWith(QStringLiteral("sudo ")) == (::geteuid() != 0),
                    qPrintable(QStringLiteral("the clipboard holds \"%1\", not the command").arg(command)));
            require(!told.contains(command) && told.size() < 200,
                    qPrintable(QStringLiteral("the message holds the command: \"%1\"").arg(told)));
            require(command.contains(link), "the command does not start the helper on the program's socket");
            require(until([&] { return !find(QStringLiteral("openExtensionSettings")); }),
                    "the extension pop-up stays");
            m_notes[QStringLiteral("helperCommand")] = command;
            shoot(QStringLiteral("14b_helper_command"));
        } catch (...) {
            putBack();
            throw;
        }
        putBack();
        require(QFileInfo(link).isSymLink(), "the link to the helper's socket is not back");
        require(until([&] { return snackText().isEmpty(); }), "the message stays");
        require(textOf(QStringLiteral("connectButtonLabel")) == m_notes[QStringLiteral("idleLabel")],
                "the connect button left Idle without a helper");
        settle();
    }

    // The helper's openvpn, once the helper has started it.
    static bool helperRunsOpenvpn(pid_t helper)
    {
        const QDir proc(QStringLiteral("/proc"));
        for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            // "<pid> (<name>) <state> <ppid> ..."
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            if (line.contains("(openvpn)") && rest.size() > 1 && rest[1].toLongLong() == helper) {
                return true;
            }
        }
        return false;
    }

    // The user connects; the helper, having started openvpn, stops answering (stopped, as a hung
    // one) while the server still signs the user in. It was 12-19 s of "Connecting...", then the
    // pop-up: now the pop-up comes within the helper check's time (3 s) and its watch's pause.
    // Resumed, the helper answers again: the pop-up goes, the connection it did not carry out
    // ends, and the screen is Idle again.
    void connectWhileTheHelperStopsAnswering()
    {
        const pid_t helper = env("TANVEX_WALK_HELPER_PID").toInt();
        require(helper > 0, "no helper process to stop");
        const ServerRefusal slow(env("TANVEX_WALK_SERVER_CHECK"), 20000);
        m_idleLabel = textOf(QStringLiteral("connectButtonLabel"));
        // The helper is stopped the moment its openvpn is there, before the tunnel it makes is
        // reported up (a watcher of its own: this thread runs the program's loop).
        std::atomic<bool> stopped = false;
        std::atomic<bool> watching = true;
        std::thread watcher([&] {
            while (watching && !stopped) {
                if (helperRunsOpenvpn(helper)) {
                    stopped = ::kill(helper, SIGSTOP) == 0;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const auto resume = [helper, &watching, &watcher] {
            watching = false;
            if (watcher.joinable()) {
                watcher.join();
            }
            ::kill(helper, SIGCONT);
        };
        try {
            click(find(QStringLiteral("connectButton")));
            require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) != m_idleLabel; }, 1000),
                    "the press shows nothing");
            require(until([&] { return stopped.load(); }, kConnectLimitMs), "the helper starts no openvpn");
            QElapsedTimer sinceStopped;
            sinceStopped.start();
            require(until([&] { return find(QStringLiteral("openExtensionSettings")); }, 15000),
                    "no pop-up for a helper that stopped answering");
            const qint64 told = sinceStopped.elapsed();
            report(QStringLiteral("  told after %1 ms").arg(told));
            require(told < 8000, qPrintable(QStringLiteral("told only after %1 ms").arg(told)));
            require(textOf(QStringLiteral("popUpTitle")) != m_notes[QStringLiteral("extensionTitle")],
                    "the pop-up says the helper is not running");
            shoot(QStringLiteral("14c_helper_stopped_while_connecting"));
        } catch (...) {
            resume();
            throw;
        }
        resume();
        require(until([&] { return !find(QStringLiteral("openExtensionSettings")); }, 15000),
                "the pop-up stays after the helper answers again");
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) == m_idleLabel; }, kConnectLimitMs),
                "the screen does not come back to Idle");
        require(until([&] { return !helperRunsOpenvpn(helper); }, kConnectLimitMs),
                "the helper's openvpn of the connection not carried out still runs");
        settle();
        shoot(QStringLiteral("14d_helper_answers_again"));
    }

    void connectThroughTheHelper()
    {
        m_idleLabel = textOf(QStringLiteral("connectButtonLabel"));
        click(find(QStringLiteral("connectButton")));
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) != m_idleLabel; }),
                "the connect button does not change");
        m_notes[QStringLiteral("connectingLabel")] = textOf(QStringLiteral("connectButtonLabel"));
        shoot(QStringLiteral("14_connecting"));
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) == QStringLiteral("Disconnect"); },
                      kConnectLimitMs),
                "not connected");
        m_sinceConnected.start();
        // The tunnel is up on the server the user chose.
        require(textOf(QStringLiteral("chipLabel")) == m_notes[QStringLiteral("chosenChip")],
                qPrintable(QStringLiteral("connected through \"%1\", not the chosen \"%2\"")
                               .arg(textOf(QStringLiteral("chipLabel")), m_notes[QStringLiteral("chosenChip")])));
        // The screen waits a moment after Connected: it is not up yet when the button says so.
        require(!find(QStringLiteral("websitesList")), "the websites screen opened at once");
        m_window->grabWindow().save(QDir(m_out).filePath(QStringLiteral("15_connected.png")));
    }

    void pingAcrossTheTunnel()
    {
        require(until([&] { return pingAnswers(); }), "no answer across the tunnel");
    }

    void websitesScreenAfterConnecting()
    {
        require(until([&] { return find(QStringLiteral("websitesList")); }),
                "the websites screen does not open after connecting");
        m_notes[QStringLiteral("websitesAfterMs")] = QString::number(m_sinceConnected.elapsed());
        report(QStringLiteral("  the websites screen came %1 ms after the button said Connected")
                   .arg(m_sinceConnected.elapsed()));
        settle();
        dumpTexts();
        shoot(QStringLiteral("16_websites"));
    }

    void addASiteAndOpenIt()
    {
        const int rowsBefore = websiteRows().size();
        click(find(QStringLiteral("addWebsiteClickable")));
        require(until([&] { return findIn(find(QStringLiteral("addWebsiteField")), QStringLiteral("fieldInput")); }),
                "no field for a new site");
        QQuickItem* field = findIn(find(QStringLiteral("addWebsiteField")), QStringLiteral("fieldInput"));
        click(field);
        require(until([&] { return field->hasActiveFocus(); }), "a click does not focus the new site's field");
        for (const QChar c : QStringLiteral("example.org")) {
            QTest::keyClick(m_window, c.toLatin1());
        }
        settle();
        shoot(QStringLiteral("17_website_typed"));
        click(find(QStringLiteral("addWebsiteSave")));
        require(until([&] { return websiteRows().size() == rowsBefore + 1; }), "the new site is not in the list");
        settle();
        shoot(QStringLiteral("18_website_added"));
        QQuickItem* added = nullptr;
        for (QQuickItem* row : websiteRows()) {
            if (hasText(row, QStringLiteral("Example"))) {
                added = row;
            }
        }
        require(added, "no row shows the new site");
        click(findIn(added, QStringLiteral("websiteRowClickable")));
        require(until([&] { return m_links.opened.join(QLatin1Char(' ')).contains(QStringLiteral("example.org")); }),
                "the site does not open");
        m_notes[QStringLiteral("opened")] = m_links.opened.join(QLatin1Char(' '));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // The websites screen would open after each Connected: the restarts are watched on the main screen.
    void websitesAfterConnectingOff()
    {
        openMenu();
        click(find(QStringLiteral("menuSettings")));
        require(until([&] { return find(QStringLiteral("showWebsitesSwitch")) && !drawerOpen(); }),
                "no settings screen with the websites switch");
        settle();
        if (find(QStringLiteral("showWebsitesSwitch"))->property("checked").toBool()) {
            click(find(QStringLiteral("showWebsitesSwitch")));
            require(until([&] {
                        QQuickItem* off = find(QStringLiteral("showWebsitesSwitch"));
                        return off && !off->property("checked").toBool();
                    }),
                    "the websites switch does not turn off");
        }
        dismissPopUp();
        settle();
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // Connects and waits for Connected and an answer from `pings` (addresses) across the tunnel.
    // The button's labels are taken as they come (the program may speak Chinese by now): idle,
    // then connecting, then connected.
    void connectAndPing(const QString& pings, const QString& picture)
    {
        const auto label = [&] { return textOf(QStringLiteral("connectButtonLabel")); };
        m_idleLabel = label();
        click(find(QStringLiteral("connectButton")));
        require(until([&] { return label() != m_idleLabel; }), "the connect button does not change");
        m_connectingLabel = label();
        require(until([&] { return label() != m_idleLabel && label() != m_connectingLabel; }, kConnectLimitMs),
                "not connected");
        m_connectedLabel = label();
        report(QStringLiteral("  the button read \"%1\", \"%2\", \"%3\"")
                   .arg(m_idleLabel, m_connectingLabel, m_connectedLabel));
        settle();
        shoot(picture);
        require(until([&] { return pingAnswers(pings); }), "no answer across the tunnel");
    }

    void connectOverOpenVpn() { connectAndPing(env("TANVEX_WALK_PING"), QStringLiteral("R1_connected_openvpn")); }

    void connectOverIkev2() { connectAndPing(env("TANVEX_WALK_PING_IKEV2"), QStringLiteral("R5_connected_ikev2")); }

    // Asks the walk test for `what` (a word of TANVEX_WALK_RESTART's) on `asking`, connected to it
    // on the first call, and returns its answer.
    QByteArray askTheWalkTest(QLocalSocket& asking, const QByteArray& what)
    {
        if (asking.state() != QLocalSocket::ConnectedState) {
            asking.connectToServer(env("TANVEX_WALK_RESTART"));
            require(until([&] { return asking.state() == QLocalSocket::ConnectedState; }),
                    "the walk test does not answer");
        }
        asking.write(what + '\n');
        require(until([&] { return asking.canReadLine(); }, kConnectLimitMs),
                qPrintable(QStringLiteral("no answer to \"%1\"").arg(QString::fromLatin1(what))));
        return asking.readLine().trimmed();
    }

    // How long the tunnel was lost for, as the window told it.
    struct Reconnected {
        qint64 connectingAfterMs = 0;
        qint64 connectedAfterMs = 0;
    };

    // The tunnel was lost: the window leaves Connected for Connecting... (shot as `picture`) within
    // `lostLimitMs`, comes back to Connected by itself within `backLimitMs` (both from now), and
    // traffic to `pings` goes through again.
    Reconnected reconnectsByItself(const QString& pings, const QString& picture, int lostLimitMs = kConnectLimitMs,
                                   int backLimitMs = kConnectLimitMs)
    {
        QElapsedTimer since;
        since.start();
        Reconnected took;
        const auto label = [&] { return textOf(QStringLiteral("connectButtonLabel")); };
        require(until([&] { return label() == m_connectingLabel; }, lostLimitMs),
                qPrintable(QStringLiteral("the window does not say \"%1\" within %2 ms of losing the tunnel (it says "
                                          "\"%3\")")
                               .arg(m_connectingLabel)
                               .arg(lostLimitMs)
                               .arg(label())));
        took.connectingAfterMs = since.elapsed();
        shoot(picture);
        require(until([&] { return label() == m_connectedLabel; },
                      int(std::max<qint64>(0, backLimitMs - since.elapsed()))),
                qPrintable(QStringLiteral("not connected again by itself within %1 ms (the button says \"%2\")")
                               .arg(backLimitMs)
                               .arg(label())));
        took.connectedAfterMs = since.elapsed();
        require(until([&] { return pingAnswers(pings); }), "no answer across the tunnel once it is back");
        return took;
    }

    // The walk test restarts the server `which` ("openvpn", "ikev2"): the window leaves Connected
    // for Connecting..., comes back to Connected by itself, and traffic goes through again.
    void serverRestarts(const QByteArray& which, const QString& pings, const QString& picture)
    {
        QLocalSocket asking;
        require(askTheWalkTest(asking, which) == "restarted", "the server was not restarted");
        reconnectsByItself(pings, picture);
        settle();
    }

    // The walk test moves the uplink's address onto another network while a program in the
    // tunnel's namespace keeps sending beyond the uplink: the window goes through Connecting... to
    // Connected by itself, traffic goes through again, and none of the sender's packets went
    // around the tunnel meanwhile.
    //
    // The helper notices a move once the network's changes have settled (a second) and has openvpn
    // connect again at once: the window says so within kMoveNoticedMs, long before openvpn's own
    // ping timer (10 s without an answer from the server) would have it connect again.
    void uplinksAddressMovesOverOpenVpn()
    {
        QLocalSocket asking;
        require(askTheWalkTest(asking, "move") == "moved", "the uplink's address did not move");
        const Reconnected took =
            reconnectsByItself(env("TANVEX_WALK_PING"), QStringLiteral("R3_openvpn_address_moved_reconnecting"),
                               kMoveNoticedMs, kMoveReconnectedMs);
        report(QStringLiteral("  \"%1\" %2 ms after the move, \"%3\" %4 ms after it")
                   .arg(m_connectingLabel)
                   .arg(took.connectingAfterMs)
                   .arg(m_connectedLabel)
                   .arg(took.connectedAfterMs));
        const QByteArray outside = askTheWalkTest(asking, "outside");
        require(outside.startsWith("outside "), "the walk test did not tell what went outside the tunnel");
        require(outside == "outside 0",
                qPrintable(QStringLiteral("%1 packets went around the tunnel while it connected again")
                               .arg(QString::fromLatin1(outside.mid(8)))));
        settle();
    }

    // The walk test has the network hand out a route beyond the uplink (a /24 through the uplink's
    // gateway) while a program in the tunnel's namespace keeps sending there: the window stays
    // Connected, traffic goes through the tunnel, and none of the sender's packets went around it.
    void networkHandsOutARouteOverOpenVpn()
    {
        QLocalSocket asking;
        require(askTheWalkTest(asking, "push") == "pushed", "the network did not hand out the route");
        require(until([&] { return pingAnswers(env("TANVEX_WALK_PING")); }), "no answer across the tunnel");
        const QString label = textOf(QStringLiteral("connectButtonLabel"));
        require(label == m_connectedLabel,
                qPrintable(QStringLiteral("the window says \"%1\", not \"%2\"").arg(label, m_connectedLabel)));
        const QByteArray outside = askTheWalkTest(asking, "outside");
        require(outside.startsWith("outside "), "the walk test did not tell what went outside the tunnel");
        require(outside == "outside 0",
                qPrintable(QStringLiteral("%1 packets went around the tunnel through the route the network handed "
                                          "out")
                               .arg(QString::fromLatin1(outside.mid(8)))));
        settle();
    }

    void openVpnServerRestarts()
    {
        serverRestarts("openvpn", env("TANVEX_WALK_PING"), QStringLiteral("R2_openvpn_reconnecting"));
    }

    void ikev2ServerRestarts()
    {
        serverRestarts("ikev2", env("TANVEX_WALK_PING_IKEV2"), QStringLiteral("R6_ikev2_reconnecting"));
    }

    // The service lists its local IKEv2 responder under Germany, as the city "Local IKEv2".
    void chooseTheIkev2Server()
    {
        click(find(QStringLiteral("serversButton")));
        require(until([&] { return find(QStringLiteral("serverTabs")) && countryRows().size() > 3; }),
                "no countries screen with its list");
        settle();
        QQuickItem* list = find(QStringLiteral("serversList"));
        require(list, "no list of countries");
        const auto germany = [&] {
            QQuickItem* row = find(QStringLiteral("countryRow_DE"));
            return row && inWindow(row) && row->height() > 0 ? row : nullptr;
        };
        for (int turn = 0; turn < 100 && !germany() && !list->property("atYEnd").toBool(); ++turn) {
            const qreal before = list->property("contentY").toReal();
            wheel(list, -240);
            require(until([&] { return list->property("contentY").toReal() != before; }), "the list does not scroll");
            settle();
        }
        require(germany(), "no row for Germany");
        click(germany());
        require(until([&] { return find(QStringLiteral("countryServersList")) && serverRows().size() > 0; }),
                "no servers of Germany");
        settle();
        QQuickItem* city = nullptr;
        require(until([&] {
                    for (QQuickItem* row : serverRows()) {
                        if (inWindow(row) && hasText(row, QStringLiteral("Local IKEv2"))) {
                            city = row;
                        }
                    }
                    return city != nullptr;
                }),
                "no row for the city Local IKEv2");
        shoot(QStringLiteral("R4_local_ikev2"));
        click(city);
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    void disconnectToIdle()
    {
        click(find(QStringLiteral("connectButton")));
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) == m_idleLabel; }), "not idle again");
        settle();
        shoot(QStringLiteral("19_idle_again"));
    }

    void connectRefusedShowsTheErrorForItsHold()
    {
        const ServerRefusal refusal(env("TANVEX_WALK_SERVER_CHECK"));
        click(find(QStringLiteral("connectButton")));
        require(
            until([&] { return textOf(QStringLiteral("connectButtonLabel")) == QStringLiteral("Disconnecting..."); },
                  kConnectLimitMs),
            "no error after every server refused");
        QElapsedTimer held;
        held.start();
        // Every server refused the account's sign-in (after one fetch of the account): the bubble says so.
        require(until([&] {
                    return textOf(QStringLiteral("bubbleText")) ==
                           QStringLiteral("The VPN server refused your account's sign-in. Please try again later or "
                                          "contact support.");
                }),
                "no error bubble that the sign-in was refused");
        shoot(QStringLiteral("19a_connect_refused"));
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) == m_idleLabel; }), "the error stays");
        report(QStringLiteral("  the error showed for %1 ms").arg(held.elapsed()));
        // The error hold is 3 s; finding the error's first frame may take a moment.
        require(held.elapsed() >= 2500, "the error did not show for its hold time");
        settle();
    }

    void chineseFromTheAccountScreen()
    {
        openAccount();
        QQuickItem* language = find(QStringLiteral("languageButton"));
        require(language, "no language button on the account screen");
        click(language);
        require(until([&] { return find(QStringLiteral("languagePanel")); }), "no language panel");
        settle();
        shoot(QStringLiteral("20_languages"));
        QQuickItem* chinese = nullptr;
        QList<QQuickItem*> tiles;
        collect(
            root(), [](QQuickItem* i) { return i->objectName().startsWith(QStringLiteral("languageTile_")); }, tiles);
        for (QQuickItem* tile : tiles) {
            report(QStringLiteral("  tile ") + tile->objectName());
            if (tile->objectName().contains(QStringLiteral("zh"))) {
                chinese = tile;
            }
        }
        require(chinese, "no Chinese in the language panel");
        click(chinese);
        require(until([&] { return textOf(QStringLiteral("toolbarTitle")) == QStringLiteral("账号"); }),
                "the account screen stays in English");
        settle();
        dumpTexts();
        shoot(QStringLiteral("21_account_zh"));
        goBack();
        require(until([&] { return textOf(QStringLiteral("connectButtonLabel")) == QStringLiteral("连接"); }),
                "the main screen's texts stay in English");
        settle();
        dumpTexts();
        shoot(QStringLiteral("22_main_zh"));
        openTheSheet(QStringLiteral("22a_support_sheet_zh"));
        dumpTexts();
        closeTheSheet();
    }

    void signOut()
    {
        openAccount();
        require(until([&] { return textItem(QStringLiteral("退出登录")); }), "no sign-out row on the account screen");
        click(textItem(QStringLiteral("退出登录")));
        require(until([&] { return find(QStringLiteral("logoutConfirm")); }), "no sign-out pop-up");
        settle();
        shoot(QStringLiteral("23_sign_out"));
        click(find(QStringLiteral("logoutConfirm")));
        require(until([&] {
                    return find(QStringLiteral("connectButton")) && !find(QStringLiteral("accountUI")) &&
                           !find(QStringLiteral("logoutConfirm"));
                }),
                "the sign-out does not lead to the main screen");
        dismissPopUp();
        settle();
        shoot(QStringLiteral("24_main_signed_out"));
        requireSignedOut(QStringLiteral("25_menu_signed_out"));
        m_notes[QStringLiteral("finalChip")] = textOf(QStringLiteral("chipLabel"));
        m_notes[QStringLiteral("finalLabel")] = textOf(QStringLiteral("connectButtonLabel"));
    }

    // An account whose two other devices fill its limit of two.
    void manageDevicesAtTheLimit()
    {
        control("POST", QStringLiteral("/accounts"),
                QJsonDocument(
                    QJsonObject{{QStringLiteral("email"), kBusyEmail},
                                {QStringLiteral("password"), kBusyPassword},
                                {QStringLiteral("devices"),
                                 QJsonArray{QJsonObject{{QStringLiteral("aToken"), QStringLiteral("walk-phone")},
                                                        {QStringLiteral("deviceType"), QStringLiteral("iPhone")},
                                                        {QStringLiteral("deviceName"), QStringLiteral("iPhone 15")}},
                                            QJsonObject{{QStringLiteral("aToken"), QStringLiteral("walk-pc")},
                                                        {QStringLiteral("deviceType"), QStringLiteral("Windows")},
                                                        {QStringLiteral("deviceName"), QStringLiteral("ThinkPad")}}}}})
                    .toJson());
        setting({{QStringLiteral("device_limit"), 2}});
        signInThroughTheMenu(kBusyEmail, kBusyPassword);
        require(until([&] { return find(QStringLiteral("devicesLimitReachedPopUp")); }), "no device-limit pop-up");
        shoot(QStringLiteral("26_device_limit"));
        click(findIn(find(QStringLiteral("devicesLimitReachedPopUp")), QStringLiteral("popUpPrimary")));
        require(until([&] { return find(QStringLiteral("devicesList")) && deviceRows().size() == 2; }),
                "Manage devices does not list the account's two devices");
        require(until([&] { return !find(QStringLiteral("devicesLimitReachedPopUp")); }),
                "the device-limit pop-up stays");
        settle();
        dumpTexts();
        shoot(QStringLiteral("27_devices_at_the_limit"));
    }

    void signOutADeviceAtTheLimit()
    {
        click(deviceRows().last());
        require(until([&] { return find(QStringLiteral("deviceSignOutPopUp")); }), "no pop-up to sign the device out");
        shoot(QStringLiteral("28_device_sign_out"));
        click(findIn(find(QStringLiteral("deviceSignOutPopUp")), QStringLiteral("popUpPrimary")));
        require(until([&] { return find(QStringLiteral("connectButton")) && accountButton(); }),
                "signing a device out does not lead into the account");
        dismissPopUp();
        settle();
        shoot(QStringLiteral("29_signed_in_past_the_limit"));
    }

    // A new account at a limit of none: the refusal lists no device, so Manage devices leads to
    // the account's web sign-in.
    void manageDevicesWithNoDeviceListed()
    {
        control("POST", QStringLiteral("/accounts"),
                QJsonDocument(QJsonObject{{QStringLiteral("email"), kNoDevicesEmail},
                                          {QStringLiteral("password"), kBusyPassword}})
                    .toJson());
        setting({{QStringLiteral("device_limit"), 0}});
        const qsizetype linksBefore = m_links.opened.size();
        try {
            signInThroughTheMenu(kNoDevicesEmail, kBusyPassword);
            require(until([&] { return find(QStringLiteral("devicesLimitReachedPopUp")); }), "no device-limit pop-up");
            click(findIn(find(QStringLiteral("devicesLimitReachedPopUp")), QStringLiteral("popUpPrimary")));
            require(until([&] { return m_links.opened.size() > linksBefore; }), "Manage devices opens no web sign-in");
            require(until([&] { return !find(QStringLiteral("devicesLimitReachedPopUp")); }),
                    "the device-limit pop-up stays");
        } catch (...) {
            setting({{QStringLiteral("device_limit"), 3}});
            throw;
        }
        setting({{QStringLiteral("device_limit"), 3}});
        settle();
        shoot(QStringLiteral("29a_web_sign_in_opened"));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
        require(!accountButton(), "signed in although the limit refused it");
    }

    // A new account's password, restored by e-mail (in Chinese: the language the path is in by
    // now): the service's code, read from its state as the user would from the mail, five digits;
    // then the restored password signs in.
    void restoreAPasswordByEmail()
    {
        control("POST", QStringLiteral("/accounts"),
                QJsonDocument(
                    QJsonObject{{QStringLiteral("email"), kLostEmail}, {QStringLiteral("password"), kBusyPassword}})
                    .toJson());
        openTheEmailSignInForm();
        // The sign-in form's one mode link: "I forgot my password".
        click(find(QStringLiteral("authModeOption0")));
        require(until([&] {
                    return find(QStringLiteral("authInput_Email")) && !find(QStringLiteral("authInput_Password"));
                }),
                "\"I forgot my password\" opens no restore form");
        settle();
        click(findIn(find(QStringLiteral("authTabs")), QStringLiteral("tab1")));
        require(until([&] { return find(QStringLiteral("authInput_Email")); }), "no e-mail field on the restore form");
        settle();
        if (!fieldInput(QStringLiteral("authInput_Email"))->property("text").toString().isEmpty()) {
            clearField(QStringLiteral("authInput_Email"));
        }
        typeInto(QStringLiteral("authInput_Email"), kLostEmail);
        shoot(QStringLiteral("29b_restore_email"));
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return find(QStringLiteral("authInput_Code")); }), "no code form after the e-mail");
        settle();
        const QString code = QJsonDocument::fromJson(control("GET", QStringLiteral("/state")))
                                 .object()
                                 .value(QStringLiteral("email_codes"))
                                 .toObject()
                                 .value(kLostEmail)
                                 .toObject()
                                 .value(QStringLiteral("code"))
                                 .toString();
        require(code.size() == 5,
                qPrintable(QStringLiteral("the service's code \"%1\" has not five digits").arg(code)));
        typeInto(QStringLiteral("authInput_Code"), code);
        shoot(QStringLiteral("29c_restore_code"));
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return find(QStringLiteral("authInput_ConfirmPassword")); }),
                "the service's code does not lead to the new password's form");
        settle();
        typeInto(QStringLiteral("authInput_Password"), kRestoredPassword);
        typeInto(QStringLiteral("authInput_ConfirmPassword"), kRestoredPassword);
        shoot(QStringLiteral("29d_restore_new_password"));
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return find(QStringLiteral("restorationSuccessfulPopUp")); }),
                "no pop-up tells that the password was changed");
        settle();
        dumpTexts();
        shoot(QStringLiteral("29e_restored"));
        // Its "Sign in": the e-mail sign-in form, where the restored password signs in.
        click(findIn(find(QStringLiteral("restorationSuccessfulPopUp")), QStringLiteral("popUpPrimary")));
        requireSignInForm();
        require(until([&] { return find(QStringLiteral("authInput_Password")); }), "no e-mail sign-in form");
        settle();
        if (!fieldInput(QStringLiteral("authInput_Email"))->property("text").toString().isEmpty()) {
            clearField(QStringLiteral("authInput_Email"));
        }
        typeInto(QStringLiteral("authInput_Email"), kLostEmail);
        typeInto(QStringLiteral("authInput_Password"), kRestoredPassword);
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return find(QStringLiteral("connectButton")) && accountButton(); }),
                "the restored password does not sign in");
        dismissPopUp();
        settle();
        shoot(QStringLiteral("29f_signed_in_with_the_restored_password"));
    }

    void againMainScreenAsLeft()
    {
        waitForWindow();
        waitForMainScreen();
        settle();
        dumpTexts();
        shoot(QStringLiteral("30_again_main"));
        require(textOf(QStringLiteral("connectButtonLabel")) == note(QStringLiteral("finalLabel")),
                "the main screen is not in the language it was left in");
        const QString chip = note(QStringLiteral("finalChip"));
        require(textOf(QStringLiteral("chipLabel")) == chip,
                qPrintable(QStringLiteral("the chip shows \"%1\", not \"%2\"")
                               .arg(textOf(QStringLiteral("chipLabel")), chip)));
        // The service now sends a list that does not decipher: what shows is the stored one.
        require(until([&] { return serverListAnsweredSince(env("TANVEX_WALK_SINCE").toInt()); }),
                "the second start did not fetch the list");
    }

    // The user minimizes the window and starts the program again (from the desktop's menu): the
    // new start hands over to this one and ends at once with its one line, and this window comes
    // back to the front. The new start is the same program in the same profile, without the walk.
    void aStartWhileItRunsHandsOver()
    {
        m_window->showMinimized();
        require(until([&] { return m_window->windowStates().testFlag(Qt::WindowMinimized); }),
                "the window does not minimize");
        QProcess again;
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QCoreApplication::applicationFilePath(), {});
        require(again.waitForStarted(kStepLimitMs), "the new start did not start");
        require(until([&] { return again.state() == QProcess::NotRunning; }), "the new start runs on beside this one");
        const QByteArray said = again.readAll().trimmed();
        report(QStringLiteral("  the new start said: ") + QString::fromUtf8(said));
        require(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0,
                qPrintable(QStringLiteral("the new start ended with status %1").arg(again.exitCode())));
        require(!said.contains('\n'), "the new start printed more than one line");
        require(said.contains("the program runs already for this profile"), "the new start did not say why it ended");
        require(until([&] { return !m_window->windowStates().testFlag(Qt::WindowMinimized) && m_window->isActive(); }),
                "the window did not come to the front");
        shoot(QStringLiteral("30a_again_after_a_start_while_it_runs"));
    }

    void againSignedOutAsLeft()
    {
        requireSignedOut(QStringLiteral("31_again_menu"));
        // Without an account the server chip leads to the sign-up form, not to the countries.
        click(find(QStringLiteral("serversButton")));
        require(until([&] { return find(QStringLiteral("authTabs")) && !find(QStringLiteral("serverTabs")); }),
                "the server chip does not lead a signed-out user to the sign-up form");
        settle();
        shoot(QStringLiteral("32_again_chip_signed_out"));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    void againSignedInWithTheStoredList()
    {
        signInThroughTheMenu(env("TANVEX_WALK_EMAIL"), env("TANVEX_WALK_PASSWORD"));
        require(until([&] { return !find(QStringLiteral("authTabs")); }), "the sign-in form stays");
        dismissPopUp();
        require(until([&] { return find(QStringLiteral("connectButton")) && accountButton(); }),
                "the main screen does not offer the account after signing in");
        settle();
        shoot(QStringLiteral("33_again_signed_in"));
        click(find(QStringLiteral("serversButton")));
        require(until([&] { return find(QStringLiteral("serverTabs")) && countryRows().size() > 3; }),
                "no countries screen with its list");
        settle();
        shoot(QStringLiteral("34_again_countries"));
        // The list's order follows the servers' ranking, which is measured anew: the same countries.
        const QString countries = allCountries().join(QLatin1Char(','));
        require(countries == note(QStringLiteral("countries")),
                qPrintable(QStringLiteral("the countries differ from the first start: %1 (then %2)")
                               .arg(countries, note(QStringLiteral("countries")))));
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // Signed out, the user creates an account from the sign-in form ("I don't have an account"),
    // with an e-mail address, and is signed in with it.
    void signUpWithANewAddress()
    {
        openTheEmailSignInForm();
        QQuickItem* toSignUp = find(QStringLiteral("authSecondaryButton"));
        require(toSignUp, "the sign-in form offers no way to sign up");
        // The sign-up form is a screen of its own: in place once the sign-in form's button is out
        // of sight and another one shows.
        const QPointer<QQuickItem> signInButton = find(QStringLiteral("authPrimaryButton"));
        click(toSignUp);
        require(until([&] {
                    QQuickItem* button = find(QStringLiteral("authPrimaryButton"));
                    return button && button != signInButton && (!signInButton || !signInButton->isVisible());
                }),
                "no sign-up form");
        settle();
        if (!find(QStringLiteral("authInput_Email"))) {
            click(findIn(find(QStringLiteral("authTabs")), QStringLiteral("tab1")));
            require(until([&] { return find(QStringLiteral("authInput_Email")); }),
                    "no e-mail field on the sign-up form");
            settle();
        }
        for (const char* field : {"authInput_Email", "authInput_Password"}) {
            if (!fieldInput(QLatin1String(field))->property("text").toString().isEmpty()) {
                clearField(QLatin1String(field));
            }
        }
        typeInto(QStringLiteral("authInput_Email"), QLatin1String(tanvex::walk::kSignUpEmail));
        typeInto(QStringLiteral("authInput_Password"), kSignUpPassword);
        if (find(QStringLiteral("authInput_ConfirmPassword"))) {
            typeInto(QStringLiteral("authInput_ConfirmPassword"), kSignUpPassword);
        }
        shoot(QStringLiteral("40_sign_up_filled"));
        click(find(QStringLiteral("authPrimaryButton")));
        require(until([&] { return find(QStringLiteral("connectButton")) && accountButton(); }),
                qPrintable(
                    QStringLiteral("the sign-up does not lead into the account (told: \"%1\")").arg(snackText())));
        dismissPopUp();
        settle();
        shoot(QStringLiteral("41_signed_up"));
        requireAccountScreenShows(QLatin1String(tanvex::walk::kSignUpEmail), QStringLiteral("42_signed_up_account"));
    }

    void mainScreenSignedIn()
    {
        waitForWindow();
        waitForMainScreen();
        require(until([&] { return accountButton(); }), "the start is signed out");
        settle();
        shoot(QStringLiteral("39_main_signed_in"));
    }

    void stillSignedUp()
    {
        waitForWindow();
        waitForMainScreen();
        require(until([&] { return accountButton(); }), "the start after the sign-up is signed out");
        settle();
        shoot(QStringLiteral("43_after_sign_up_main"));
        requireAccountScreenShows(QLatin1String(tanvex::walk::kSignUpEmail),
                                  QStringLiteral("44_after_sign_up_account"));
    }

    // ----- steps of a user ---------------------------------------------------------------------------

    // The account screen shows `email`; then back to the main screen.
    void requireAccountScreenShows(const QString& email, const QString& picture)
    {
        openAccount();
        require(until([&] { return anyText([&](const QString& t) { return t.contains(email); }); }),
                qPrintable(QStringLiteral("the account screen does not show %1").arg(email)));
        settle();
        shoot(picture);
        goBack();
        require(until([&] { return find(QStringLiteral("connectButton")); }), "no way back to the main screen");
        settle();
    }

    // The sign-in form from the menu, on its e-mail tab.
    void openTheEmailSignInForm()
    {
        openMenu();
        QQuickItem* signIn = menuRow(QStringLiteral("SignIn"));
        require(signIn, "no sign-in row in the menu while signed out");
        click(signIn);
        requireSignInForm();
        click(findIn(find(QStringLiteral("authTabs")), QStringLiteral("tab1")));
        require(until([&] { return find(QStringLiteral("authInput_Email")); }), "no e-mail field");
        settle();
    }

    // The sign-in form from the menu, its e-mail tab filled with `email` and `password`, sent.
    void signInThroughTheMenu(const QString& email, const QString& password)
    {
        openTheEmailSignInForm();
        if (!fieldInput(QStringLiteral("authInput_Email"))->property("text").toString().isEmpty()) {
            clearField(QStringLiteral("authInput_Email"));
        }
        typeInto(QStringLiteral("authInput_Email"), email);
        if (!fieldInput(QStringLiteral("authInput_Password"))->property("text").toString().isEmpty()) {
            clearField(QStringLiteral("authInput_Password"));
        }
        typeInto(QStringLiteral("authInput_Password"), password);
        click(find(QStringLiteral("authPrimaryButton")));
    }

    QList<QQuickItem*> deviceRows() const
    {
        QList<QQuickItem*> rows;
        collect(root(), [](QQuickItem* i) { return i->objectName() == QStringLiteral("deviceRow"); }, rows);
        return rows;
    }

    void waitForWindow()
    {
        require(until([&] {
                    for (QWindow* w : QGuiApplication::topLevelWindows()) {
                        if (auto* q = qobject_cast<QQuickWindow*>(w); q && q->isVisible()) {
                            m_window = q;
                        }
                    }
                    return m_window != nullptr;
                }),
                "the program shows no window");
        connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
            ++m_frames;
            m_sinceFrame.restart();
        });
    }

    void waitForMainScreen()
    {
        require(until([&] { return find(QStringLiteral("connectButton")) && find(QStringLiteral("chipLabel")); },
                      90000),
                "no main screen");
        // The service's update offer may come first: a pop-up of its own.
        dismissPopUp();
        settle();
    }

    void openMenu()
    {
        QQuickItem* leading = find(QStringLiteral("toolbarLeading"));
        require(leading, "no menu button");
        click(findIn(leading, QStringLiteral("toolbarButton")));
        require(until([&] { return drawerOpen(); }), "the menu does not open");
        settle();
    }

    // The account screen, from the person at the main screen's toolbar.
    void openAccount()
    {
        require(until([&] { return accountButton(); }), "no account button on the toolbar");
        click(accountButton());
        require(until([&] { return find(QStringLiteral("accountUI")); }), "no account screen");
        settle();
    }

    // Signed out, the main screen's toolbar has no account button and the menu offers the sign-in
    // in place of the account.
    void requireSignedOut(const QString& picture)
    {
        require(until([&] { return find(QStringLiteral("toolbarTrailing")) && !accountButton(); }),
                "the toolbar offers the account while signed out");
        openMenu();
        require(menuRow(QStringLiteral("SignIn")), "the menu offers no sign-in while signed out");
        require(!menuRow(QStringLiteral("Account")), "the menu offers the account while signed out");
        shoot(picture);
        closeMenu();
    }

    // The sign-in form in place: the menu closed and the main screen beneath it gone, so that
    // its slide has ended and a click reaches the form.
    void requireSignInForm()
    {
        require(until([&] { return find(QStringLiteral("authTabs")); }), "no sign-in form");
        require(until([&] { return !drawerOpen(); }), "the menu stays open over the sign-in form");
        require(until([&] { return !find(QStringLiteral("connectButton")); }),
                "the main screen stays visible under the sign-in form");
        settle();
    }

    QQuickItem* accountButton() const
    {
        return findIn(find(QStringLiteral("toolbarTrailing")), QStringLiteral("toolbarButton"));
    }

    bool pingAnswers(const QString& addresses = env("TANVEX_WALK_PING"))
    {
        for (const QString& address : addresses.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QProcess ping;
            ping.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), env("TANVEX_WALK_NETNS"),
                                              QStringLiteral("ping"), QStringLiteral("-c"), QStringLiteral("1"),
                                              QStringLiteral("-W"), QStringLiteral("1"), address});
            if (ping.waitForFinished(10000) && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0) {
                m_notes[QStringLiteral("pinged")] = address;
                return true;
            }
        }
        return false;
    }

    void closeMenu()
    {
        click(find(QStringLiteral("drawerStrip")));
        require(until([&] { return !drawerOpen(); }), "the menu does not close");
        settle();
    }

    bool drawerOpen() const
    {
        QQuickItem* drawer = findItem(root(), QStringLiteral("menuDrawer"), false);
        return drawer && drawer->isVisible() && drawer->x() == 0;
    }

    void goBack()
    {
        QQuickItem* leading = find(QStringLiteral("toolbarLeading"));
        require(leading, "no back button");
        click(findIn(leading, QStringLiteral("toolbarButton")));
        settle();
    }

    // Closes a pop-up the way a user would, with its close button, when one is up.
    void dismissPopUp()
    {
        settle();
        for (int i = 0; i < 3; ++i) {
            QQuickItem* close = find(QStringLiteral("popUpClose"));
            if (!close) {
                return;
            }
            shoot(QStringLiteral("popup_%1").arg(++m_popUps));
            click(close);
            until([&] { return find(QStringLiteral("popUpClose")) != close; });
            settle();
        }
    }

    void typeInto(const QString& field, const QString& text)
    {
        // A field that has just come in may still slide into place.
        require(until([&] { return fieldInput(field) && inWindow(fieldInput(field)); }),
                qPrintable(QStringLiteral("no field %1 in the window").arg(field)));
        settle();
        QPointer<QQuickItem> input = fieldInput(field);
        require(input, qPrintable(QStringLiteral("no text input in %1").arg(field)));
        click(input);
        require(until([&] { return input && input->hasActiveFocus(); }),
                qPrintable(QStringLiteral("a click does not focus %1").arg(field)));
        for (const QChar c : text) {
            QTest::keyClick(m_window, c.toLatin1());
        }
        require(until([&] { return input && input->property("text").toString().endsWith(text); }),
                qPrintable(QStringLiteral("%1 does not take the typed text").arg(field)));
    }

    QQuickItem* fieldInput(const QString& field) const
    {
        return findItem(find(field), QStringLiteral("authTextInput"), false);
    }

    bool inWindow(QQuickItem* item) const
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return centre.x() >= 0 && centre.y() >= 0 && centre.x() < m_window->width() && centre.y() < m_window->height();
    }

    void clearField(const QString& field)
    {
        QPointer<QQuickItem> input = fieldInput(field);
        require(input, qPrintable(QStringLiteral("no text input in %1").arg(field)));
        click(input);
        require(until([&] { return input && input->hasActiveFocus(); }), "a click does not focus the field");
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        require(until([&] { return input && input->property("text").toString().isEmpty(); }),
                "the field does not clear");
    }

    void pullToRefresh(QQuickItem* list)
    {
        require(list, "no list to pull");
        const QPoint top = list->mapToScene(QPointF(list->width() / 2, 20)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, top);
        for (int dy = 10; dy <= 300; dy += 10) {
            QTest::mouseMove(m_window, top + QPoint(0, dy), 16);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, top + QPoint(0, 300), 16);
    }

    // The mouse wheel turned over `item` (a negative `dy` scrolls down).
    void wheel(QQuickItem* item, int dy)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent event(centre, m_window->mapToGlobal(centre), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A list measures the wheel's speed from the events' times: they must move on.
        m_inputTime += 100;
        event.setTimestamp(m_inputTime);
        QCoreApplication::sendEvent(m_window, &event);
    }

    void click(QQuickItem* item)
    {
        require(item, "nothing to click");
        require(inWindow(item), qPrintable(QStringLiteral("%1 is outside the window").arg(item->objectName())));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // ----- what the user sees ---------------------------------------------------------------------

    QQuickItem* root() const { return m_window ? m_window->contentItem() : nullptr; }

    static QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly = true)
    {
        if (!from || (visibleOnly && !from->isVisible())) {
            return nullptr;
        }
        if (from->objectName() == name) {
            return from;
        }
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = findItem(child, name, visibleOnly)) {
                return found;
            }
        }
        return nullptr;
    }

    QQuickItem* find(const QString& name) const { return findItem(root(), name); }
    static QQuickItem* findIn(QQuickItem* from, const QString& name) { return findItem(from, name); }

    static void collect(QQuickItem* from, const std::function<bool(QQuickItem*)>& take, QList<QQuickItem*>& out)
    {
        if (!from || !from->isVisible()) {
            return;
        }
        if (take(from)) {
            out.append(from);
        }
        for (QQuickItem* child : from->childItems()) {
            collect(child, take, out);
        }
    }

    // The snackbar's message while one shows.
    QString snackText() const
    {
        QList<QQuickItem*> texts;
        collect(
            find(QStringLiteral("snackBarBubble")),
            [](QQuickItem* i) { return !i->property("text").toString().isEmpty(); }, texts);
        return texts.isEmpty() ? QString() : texts.first()->property("text").toString();
    }

    QString textOf(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    bool anyText(const std::function<bool(const QString&)>& match) const
    {
        QList<QQuickItem*> items;
        collect(root(), [&](QQuickItem* i) { return match(i->property("text").toString()); }, items);
        return !items.isEmpty();
    }

    // The menu's row to a destination ("SignIn", "Account").
    QQuickItem* menuRow(const QString& destination) const
    {
        return findItem(findItem(root(), QStringLiteral("menuDrawer")), QStringLiteral("menuOption_") + destination);
    }

    static bool hasText(QQuickItem* from, const QString& text)
    {
        QList<QQuickItem*> items;
        collect(from, [&](QQuickItem* i) { return i->property("text").toString().contains(text); }, items);
        return !items.isEmpty();
    }

    // The visible item named `name` that shows `text` somewhere inside it.
    QQuickItem* rowWithText(const QString& name, const QString& text) const
    {
        QList<QQuickItem*> rows;
        collect(root(), [&](QQuickItem* i) { return i->objectName() == name; }, rows);
        for (QQuickItem* row : rows) {
            if (hasText(row, text)) {
                return row;
            }
        }
        return nullptr;
    }

    // The visible text that reads `text` (a row's label: a click on it is a click on its row).
    QQuickItem* textItem(const QString& text) const
    {
        QList<QQuickItem*> items;
        collect(root(), [&](QQuickItem* i) { return i->property("text").toString() == text; }, items);
        return items.isEmpty() ? nullptr : items.last();
    }

    QList<QQuickItem*> websiteRows() const
    {
        QList<QQuickItem*> rows;
        collect(root(), [](QQuickItem* i) { return i->objectName().startsWith(QStringLiteral("websiteRow_")); }, rows);
        return rows;
    }

    QStringList countryRows() const
    {
        QList<QQuickItem*> rows;
        collect(root(), [](QQuickItem* i) { return i->objectName().startsWith(QStringLiteral("countryRow_")); }, rows);
        QStringList names;
        for (QQuickItem* row : rows) {
            names.append(row->objectName().mid(11));
        }
        return names;
    }

    // Every country of the list on screen, the user scrolling it to its end; in alphabetical order.
    QStringList allCountries()
    {
        QQuickItem* list = find(QStringLiteral("serversList"));
        require(list, "no list of countries");
        QStringList seen;
        for (int turn = 0; turn < 100; ++turn) {
            for (const QString& code : countryRows()) {
                if (!seen.contains(code)) {
                    seen.append(code);
                }
            }
            if (list->property("atYEnd").toBool()) {
                break;
            }
            const qreal before = list->property("contentY").toReal();
            wheel(list, -240);
            require(until([&] { return list->property("contentY").toReal() != before; }), "the list does not scroll");
            settle();
        }
        seen.sort();
        return seen;
    }

    QList<QQuickItem*> serverRows() const
    {
        QList<QQuickItem*> rows;
        collect(root(), [](QQuickItem* i) { return i->objectName().startsWith(QStringLiteral("serverRow_")); }, rows);
        return rows;
    }

    // ----- the fake service ----------------------------------------------------------------------------

    QByteArray control(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(env("TANVEX_WALK_CONTROL") + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        require(until([&] { return reply->isFinished(); }), "the fake service's control does not answer");
        const QByteArray answer = reply->readAll();
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        require(ok, qPrintable(QStringLiteral("the fake service refused %1").arg(path)));
        return answer;
    }

    void setApiDomains(const QString& mode)
    {
        for (const char* d : {"mtls1", "mtls2", "mtls3", "api1", "api2", "api3"}) {
            control("POST", QStringLiteral("/domain/%1/mode").arg(QLatin1String(d)), mode.toUtf8());
        }
    }

    void setting(const QJsonObject& values)
    {
        control("POST", QStringLiteral("/settings"), QJsonDocument(values).toJson());
    }

    int lastRequestSeq()
    {
        const QJsonArray all = QJsonDocument::fromJson(control("GET", QStringLiteral("/requests"))).array();
        return all.isEmpty() ? 0 : all.last().toObject().value(QStringLiteral("seq")).toInt();
    }

    bool serverListAnsweredSince(int seq)
    {
        const QJsonArray list =
            QJsonDocument::fromJson(
                control("GET", QStringLiteral("/requests?path=/rest/vpn/serverListZip&since=%1").arg(seq)))
                .array();
        for (const QJsonValue& v : list) {
            if (v.toObject().value(QStringLiteral("status")).toInt() == 200) {
                return true;
            }
        }
        return false;
    }

    // ----- waiting, pictures, reports -------------------------------------------------------------

    template <class P>
    static bool until(P done, int limitMs = kStepLimitMs)
    {
        return QTest::qWaitFor([&] { return static_cast<bool>(done()); }, limitMs);
    }

    // Lets a transition finish: it ends within twenty frames. A still window draws none: once no
    // frame has come for kQuietMs, and the wait has lasted as long, nothing moves any more.
    void settle()
    {
        const int mark = m_frames;
        QElapsedTimer waited;
        waited.start();
        until(
            [&] {
                return m_frames >= mark + 20 || (waited.elapsed() >= kQuietMs && m_sinceFrame.elapsed() >= kQuietMs);
            },
            1500);
    }

    void require(bool ok, const char* why)
    {
        if (!ok) {
            throw StepFailed(why);
        }
    }

    void step(const QString& name)
    {
        m_step = name;
        {
            const QMutexLocker lock(&warnings().mutex);
            warnings().step = name;
        }
        report(QStringLiteral("step %1").arg(name));
    }

    void shoot(const QString& name)
    {
        settle();
        const QString path = QDir(m_out).filePath(name + QStringLiteral(".png"));
        require(m_window->grabWindow().save(path), "cannot save a picture");
    }

    void report(const QString& line)
    {
        QFile log(QDir(m_out).filePath(QStringLiteral("walk.log")));
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            log.write(line.toUtf8() + '\n');
        }
        std::fprintf(stderr, "walk: %s\n", qPrintable(line));
    }

    void dumpTexts()
    {
        QList<QQuickItem*> items;
        // What a field holds is the user's (a password): not written down.
        collect(
            root(),
            [](QQuickItem* i) {
                return !i->property("text").toString().isEmpty() && !i->inherits("QQuickTextInput") &&
                       !i->inherits("QQuickTextEdit");
            },
            items);
        for (QQuickItem* i : items) {
            report(QStringLiteral("  text %1: %2").arg(i->objectName(), i->property("text").toString()));
        }
    }

    void dumpTree()
    {
        QList<QQuickItem*> items;
        collect(root(), [](QQuickItem* i) { return !i->objectName().isEmpty(); }, items);
        QStringList names;
        for (QQuickItem* i : items) {
            names.append(i->objectName());
        }
        report(QStringLiteral("  visible: ") + names.join(QLatin1Char(' ')));
        dumpTexts();
    }

    QString notesPath() const { return QDir(m_out).filePath(QStringLiteral("notes.ini")); }

    // What the first start wrote down for the second.
    QString note(const QString& key) const
    {
        return QSettings(notesPath(), QSettings::IniFormat).value(key).toString();
    }

    void saveNotes()
    {
        // The first start writes them down for the later ones.
        if (env("TANVEX_WALK_PHASE") != QStringLiteral("first")) {
            return;
        }
        QSettings notes(notesPath(), QSettings::IniFormat);
        for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it) {
            notes.setValue(it.key(), it.value());
        }
        notes.setValue(QStringLiteral("opened"), m_links.opened.join(QLatin1Char(' ')));
    }

    QString m_out;
    QString m_step;
    // The connect button's label while idle, and the time since it said Connected.
    QString m_connectingLabel;
    QString m_connectedLabel;
    QString m_idleLabel;
    QElapsedTimer m_sinceConnected;
    QQuickWindow* m_window = nullptr;
    int m_frames = 0;
    // Since the window's last frame (or since the driver began, before the first).
    QElapsedTimer m_sinceFrame = startedTimer();
    int m_popUps = 0;
    quint64 m_inputTime = 1000;
    QMap<QString, QString> m_notes;
    LinkRecorder m_links;
    QNetworkAccessManager m_network;
};

void startWalk()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !QCoreApplication::applicationFilePath().endsWith(QStringLiteral("/Tanvex"))) {
        return;
    }
    // From before the program loads any QML.
    warnings().previous = qInstallMessageHandler(&hearMessage);
    // After the program has set itself up and entered its main loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto* walk = new Walk;
        walk->setParent(QCoreApplication::instance());
        walk->run();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWalk)

#include "WalkDriver.moc"
