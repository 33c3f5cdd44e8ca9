/*
 * Tests the path of a crash from the hook that writes the trace to the analytics events that
 * report it. Reporter tests write a pending file or raise a caught error, then read the calls
 * recorded by a fake analytics manager. Hook tests fork, install the handler in the child, let it
 * crash there and examine the folder it leaves behind. The fault tests join both halves: a child
 * crashes while writes fail, and a reporter then runs on what is left. Installation works once per
 * process and changes its signal handlers, so it stays in the children.
 */
#include "common/core/tracking/crash/CrashReporter.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/tracking/crash/CrashHandler.h"
#include "common/core/utils/Platform.h"
#include "common/core/utils/files/tests/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <string>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using coroutines::CancelledError;
using testing::FakeAnalyticsManager;

// Gives each test its own folder and recorded calls, with a virtual clock to run the reporter's
// coroutine.
class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        utils::setIdentity(utils::AppIdentityPreview::instance());
        // The count belongs to the process, so without this reset earlier tests in the same run
        // would use up the allowance of later ones.
        detail::resetNonFatalReports();
    }

    void write(const QByteArray& content) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    [[nodiscard]] QString path() const { return dir.filePath(QStringLiteral("pending_crash.log")); }

    void execute(CrashReporter& reporter) { coroutines::runTest(*clock, reporter.execute()); }

    // The "log" pieces of the calls, checking one shared parcel id and indexes from 0.
    [[nodiscard]] QStringList pieces(const QString& action) const
    {
        QStringList out;
        QSet<QString> parcels;
        // The call number doubles as the expected piece index, so the list must hold a single
        // report; tests that send several reports and use this clear the list in between.
        for (qsizetype i = 0; i < manager->calls.size(); ++i) {
            EXPECT_EQ(manager->value(i, QStringLiteral("action")), action);
            EXPECT_EQ(manager->value(i, QStringLiteral("actionGroup")), QStringLiteral("Crash"));
            EXPECT_EQ(manager->value(i, QStringLiteral("index")), QString::number(i));
            parcels.insert(manager->value(i, QStringLiteral("parcelUUID")));
            out << manager->value(i, QStringLiteral("log"));
        }
        // At most one, not exactly one: when nothing was sent there is no parcel id at all.
        EXPECT_LE(parcels.size(), 1);
        return out;
    }

    coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    // Must stay above analytics, whose initializer uses it: members are initialized in the order
    // they are declared.
    std::shared_ptr<FakeAnalyticsManager> manager = std::make_shared<FakeAnalyticsManager>();
    UserActionAnalytics analytics{manager, utils::AppIdentityPreview::instance()};
};

TEST_F(CrashReporterTest, TextsAreCutIntoPiecesOfTwoThousand)
{
    // Text lengths with the piece sizes they must give. A length of 2000 ends the loop at start
    // 2000, so no empty piece follows; 2001 leaves one unit for a second piece; an empty text
    // sends nothing.
    const std::vector<std::pair<qsizetype, QList<qsizetype>>> table = {{4500, {2000, 2000, 500}},
                                                                       {2000, {2000}},
                                                                       {2001, {2000, 1}},
                                                                       {0, {}}};
    for (const auto& [length, sizes] : table) {
        manager->calls.clear();
        const QString text(length, u'x');
        reportCrashText(UserActionAnalytics::Grouped(analytics, UserActionAnalytics::Group::Crash),
                        QStringLiteral("Fatal"), text);
        QList<qsizetype> got;
        for (const QString& piece : pieces(QStringLiteral("Fatal"))) {
            got << piece.size();
        }
        EXPECT_EQ(got, sizes) << length;
    }
}

TEST_F(CrashReporterTest, PendingFileIsReportedAsFatalAndDeleted)
{
    // The running alphabet makes lost or swapped pieces visible. As 2000 is no multiple of 26, the
    // three pieces begin with 'a', 'y' and 'w', so joining them in a wrong order cannot give the
    // same text.
    QByteArray text;
    for (int i = 0; i < 4500; ++i) {
        text.append(char('a' + i % 26));
    }
    write(text);
    CrashReporter reporter(analytics, path());
    execute(reporter);
    EXPECT_EQ(pieces(QStringLiteral("Fatal")).join(QString()), QString::fromLatin1(text));
    EXPECT_EQ(manager->calls.size(), 3);
    EXPECT_TRUE(manager->calls.first().sendCommonParams);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(CrashReporterTest, BlankOrUnreadableFilesStayAndNothingIsSent)
{
    CrashReporter reporter(analytics, path());
    execute(reporter); // no file
    // The first content is only white space and is empty once trimmed. The second begins with
    // 0xff, which no UTF-8 text contains, so decoding fails. Both leave execute() before the line
    // that deletes the file.
    for (const QByteArray& content : {QByteArray(" \n\t\n  "), QByteArray("\xff\xfe trace")}) {
        write(content);
        execute(reporter);
        EXPECT_TRUE(QFile::exists(path()));
    }
    EXPECT_TRUE(manager->calls.isEmpty());
}

// Adds what the non-fatal route needs: analytics in the service registry, where the report looks
// them up, and the sink that app::reportNonFatal passes failures to.
class NonFatalTest : public CrashReporterTest {
protected:
    void SetUp() override
    {
        CrashReporterTest::SetUp();
        auto user = std::make_shared<UserActionAnalytics>(analytics);
        app::setKoinApp(di::Registry::start(
            {di::Module::create([user](di::Module& m) { m.single<UserActionAnalytics>([user] { return user; }); })}));
        installNonFatalReporter();
    }
    // The sink is shared by the whole process, so it is emptied to keep later tests from reporting
    // through it.
    void TearDown() override { app::setNonFatalSink({}); }

    static void settle()
    {
        // The condition never holds, so events are processed until the time limit runs out. Tests
        // that expect no further call have nothing to wait for and need this.
        coroutines::processEventsUntil([] { return false; }, 50);
    }
};

TEST_F(NonFatalTest, CaughtErrorsAreSentAsNonFatalUpToThirtyAndCancellationsNeverCount)
{
    // Goes through the installed sink, while the loop further down calls the reporter directly.
    // The cancellation is dropped, which leaves the network error as the only call.
    app::reportNonFatal(std::make_exception_ptr(CancelledError()));
    app::reportNonFatal(
        std::make_exception_ptr(ErrorException(Error(ErrorKind::Network, QStringLiteral("connection reset")))));
    settle();
    ASSERT_EQ(manager->calls.size(), 1);
    EXPECT_EQ(manager->value(0, QStringLiteral("action")), QStringLiteral("NonFatal"));
    EXPECT_TRUE(manager->value(0, QStringLiteral("log")).contains(QStringLiteral("connection reset")));

    // One report is already counted, so 29 more reach the limit of 30. Each text is far shorter
    // than 2000 units and makes one event, so the number of calls equals the number of reports.
    for (int i = 0; i < 29; ++i) {
        reportNonFatal(std::make_exception_ptr(std::runtime_error("again")));
    }
    reportNonFatal(std::make_exception_ptr(coroutines::TimeoutCancelledError(3000)));
    settle();
    EXPECT_EQ(manager->calls.size(), 30);
    // The count now stands at 30, so this one is dropped when its coroutine starts on the main
    // thread, not here.
    reportNonFatal(std::make_exception_ptr(std::runtime_error("31st")));
    settle();
    EXPECT_EQ(manager->calls.size(), 30);
}

TEST_F(NonFatalTest, AFailureEscapingAScopeIsReported)
{
    coroutines::CoroutineScope scope = app::tanvexScope();
    scope.launch([]() -> coroutines::Task<void> {
        throw std::logic_error("escaped the scope");
        // Never reached, but it makes the lambda a coroutine: the exception is then thrown inside
        // the task and escapes through the scope, not out of launch().
        co_return;
    });
    settle();
    ASSERT_EQ(manager->calls.size(), 1);
    EXPECT_TRUE(
        manager->value(0, QStringLiteral("log")).startsWith(QStringLiteral("std::logic_error: escaped the scope")));
    scope.cancel();
}

TEST(StackTraceText, NamesTheTypeMessageAndCauses)
{
    std::exception_ptr error;
    try {
        try {
            throw std::invalid_argument("inner");
        } catch (...) {
            // Throws a library type derived from both runtime_error and nested_exception, which
            // keeps the inner exception as the cause.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    const QString text = stackTraceText(error);
    // The first line names that derived type, whose spelling is up to the library, so only its
    // parts are looked for. The cause was thrown as a plain invalid_argument and can be matched in
    // full.
    EXPECT_TRUE(text.contains(QStringLiteral("runtime_error")) && text.contains(QStringLiteral("outer")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Caused by: std::invalid_argument: inner"))) << text.toStdString();
}

// A child process that installs the hook, crashes as told and leaves its trace.
struct CrashCase {
    // Also the name of the test instance, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    void (*crash)();
    // What the trace must start with.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const CrashCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lets an exception end the process instead of reaching the test framework.
void runWithoutExceptions(void (*crash)()) noexcept
{
    // An exception leaving a noexcept function calls std::terminate, and so reaches the hook under
    // test.
    crash();
}

// Runs `crash` in a child process with the hook installed for `target` (after `prepare`), and
// waits for it to end. The hook is installed in the child only: the test process keeps its
// handlers.
void crashInChild(const QString& target, void (*crash)(), const std::function<void()>& prepare = {})
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO); // the sanitizer's own report of the crash is not wanted here
        // Runs after the fork, so limits set here hold for the child and not for the test process.
        if (prepare) {
            prepare();
        }
        // The once flag is copied by fork. Had the test process installed the hook earlier, this
        // call would do nothing and the child would write to the earlier target.
        installCrashHandler(target);
        runWithoutExceptions(crash);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 only when the crash function returns, so that status means no crash
    // took place. Death by a signal and any other exit code are both accepted.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
}

class CrashCapture : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashCapture, LeavesAReadableTraceReplacingAnOlderOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Library/pending_crash.log"));
    QDir().mkpath(dir.filePath(QStringLiteral("Library")));
    // The older trace shows that the new report takes the file's place and is not appended to it.
    writeFile(target, "an older trace\n");
    crashInChild(target, GetParam().crash);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // For the uncaught exception this also shows that the first trace is kept: terminate writes it
    // and then aborts, and the SIGABRT handler finds the written flag set and adds nothing.
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(GetParam().expected))) << text.toStdString();
    // The description takes one line, so three or more line ends mean at least two frames.
    EXPECT_GT(text.count(u'\n'), 2) << "frames expected";
    EXPECT_FALSE(text.contains(QStringLiteral("an older trace")));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Library"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"pending_crash.log"})
        << "the report's temporary file stayed";
}

// A run killed while its handler wrote a report left the half report beside the real one for ever.
// Files of other shapes beside it are not the handler's (an earlier version's ".tmp" among them:
// it cannot be told from a file of the user's).
TEST(CrashTraceFile, AHalfReportAKilledRunLeftIsRemovedWhenTheHandlerIsInstalled)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Library/pending_crash.log"));
    QDir().mkpath(dir.filePath(QStringLiteral("Library")));
    // Has the shape of the handler's temporary names. The random part differs from run to run, so
    // installation has to recognize such a file by its shape and not by the name it picks for
    // itself.
    writeFile(target + QStringLiteral(".tanvex-partial-Ab12Cd34"), "Fatal signal: SIGSEGV\nhalf of a fr");
    writeFile(target, "a whole older trace\n");
    writeFile(target + QStringLiteral(".old"), "not the handler's\n");
    writeFile(target + QStringLiteral(".tmp"), "not the handler's either\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installing is all this child does; no crash is needed for the clean-up.
        installCrashHandler(target);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Library"))).entryList(QDir::Files),
              (QStringList{"pending_crash.log", "pending_crash.log.old", "pending_crash.log.tmp"}));
}

using utils::testing::FaultyFolder;
using utils::testing::WriteFault;

// Combines the reporter fixture, whose recorded calls show what would be sent, with the kind of
// write fault as the parameter.
class CrashReportFaultTest : public CrashReporterTest, public ::testing::WithParamInterface<WriteFault> {};

// The probe of the fault: the hook renamed its report into place whatever its writes managed, so a
// full disk left an empty pending file for ever, and a report cut at 600 bytes was sent at the
// next start as a whole "Fatal" report.
TEST_P(CrashReportFaultTest, AReportThatCannotBeWrittenWholeIsRemovedAndNeverSentAsWhole)
{
    const QString folder = dir.filePath(QStringLiteral("Library"));
    const QString target = folder + QStringLiteral("/pending_crash.log");
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    // The exception's description is 3021 bytes long, so limits of 12 and 600 both cut it. The
    // signal's line, "Fatal signal: SIGSEGV" with its line end, is 22 bytes: 12 cuts it, while 600
    // lets it through and falls among the frames.
    const std::pair<const char*, void (*)()> crashes[] = {
        {"uncaught_exception", [] { throw std::runtime_error(std::string(3000, 'w')); }},
        {"segmentation_fault", [] { ::raise(SIGSEGV); }},
    };
    // Nothing written, the description cut, the frames cut.
    const std::vector<rlim_t> limits =
        GetParam() == WriteFault::FileSizeLimit ? std::vector<rlim_t>{0, 12, 600} : std::vector<rlim_t>{0};
    for (const auto& [name, crash] : crashes) {
        for (const rlim_t limit : limits) {
            for (const bool older : {false, true}) {
                SCOPED_TRACE(std::string(name) + " limit " + std::to_string(limit) + (older ? " older" : ""));
                // The reporter deletes a trace it has sent, so every round sets up its own
                // starting state.
                QFile::remove(target);
                if (older) {
                    writeFile(target, "an older trace\n");
                }
                // A full disk affects both processes and can begin before the fork, but only after
                // the older trace is written, which needs room itself. The file size limit belongs
                // to a process, so it begins in the child and leaves the test's own writes alone.
                if (GetParam() == WriteFault::FullDisk) {
                    faulty.begin(limit);
                }
                crashInChild(target, crash, [&] {
                    if (GetParam() == WriteFault::FileSizeLimit) {
                        faulty.begin(limit);
                    }
                });
                faulty.end();
                // Only a whole report is renamed over the target, so a failed one leaves the
                // folder as it was, with the older trace or empty.
                EXPECT_EQ(QDir(folder).entryList(QDir::Files), older ? QStringList{"pending_crash.log"} : QStringList{})
                    << "the cut report is removed";
                manager->calls.clear();
                CrashReporter reporter(analytics, target);
                execute(reporter);
                // An older trace is still whole and goes out as usual; without one the reporter
                // finds no file and sends nothing.
                EXPECT_EQ(pieces(QStringLiteral("Fatal")), older ? QStringList{"an older trace\n"} : QStringList{});
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashReportFaultTest, ::testing::ValuesIn(utils::testing::kWriteFaults),
                         [](const auto& info) { return utils::testing::nameOf(info.param); });

mode_t modeOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Drops the file type bits and keeps the permissions with the set-id and sticky bits.
    return st.st_mode & 07777;
}

// The trace is its user's alone, and so is the folder the handler makes for it.
TEST(CrashTraceFile, IsTheUsersOnlyInAFolderOfTheUsersOnly)
{
    // Unlike in the tests above, the Library folder is not created here, so the mode checked below
    // is the one the handler gave it.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Library/pending_crash.log"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::umask(022); // the usual mask
        installCrashHandler(target);
        ::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::exists(target));
    // Under the mask 022, a folder requested with 0777 would get 0755 and a file requested with
    // 0666 would get 0644. The stricter modes therefore come from the handler itself.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("Library"))), 0700U);
    EXPECT_EQ(modeOf(target), 0600U);
}

// Exceptions are described by the terminate hook and the other two by the signal handler. A direct
// abort() never passes through terminate, so its trace names SIGABRT.
INSTANTIATE_TEST_SUITE_P(
    Child, CrashCapture,
    ::testing::Values(CrashCase{"uncaught_exception", [] { throw std::runtime_error("boom in child"); },
                                "std::runtime_error: boom in child"},
                      CrashCase{"segmentation_fault", [] { ::raise(SIGSEGV); }, "Fatal signal: SIGSEGV"},
                      CrashCase{"abort", [] { std::abort(); }, "Fatal signal: SIGABRT"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::common::tracking
