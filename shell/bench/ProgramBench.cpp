// The real program started as a child process, offscreen, in a fresh throw-away profile each
// time (no session bus): the time from spawning it to its first drawn frame; its memory as a user
// holds it, signed in against the local fake service with a server list of a given length, once
// the list is in its database and it has sat idle; and the same in a real X11 window (xcb on an
// Xvfb server of its own, Mesa's software GL) on the main screen; and in such a window the share
// of a core it takes while it says "Connecting...", against a tunnel helper that never brings the
// tunnel up.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr double kStartLimitMs = 500.0;
// Offscreen and idle, signed in: with 10,000 servers (and with fewer), and with 100,000; the
// highest it went with 100,000 (the import's peak); what 10,000 servers may add to 500.
constexpr double kMemoryLimitMb = 120.0;
constexpr double kLargeListLimitMb = 200.0;
constexpr double kLargeListPeakLimitMb = 300.0;
constexpr double kListGrowthLimitMb = 10.0;
constexpr int kLargeList = 100'000;
constexpr int kReferenceList = 500;
// In a window: the program's own memory (without the GL driver's) and all of it.
constexpr double kWindowOwnGoalMb = 80.0;
constexpr double kWindowTotalGoalMb = 150.0;
constexpr int kWindowList = 10'000;
constexpr auto kFirstFrameTimeout = std::chrono::seconds(20);
constexpr auto kServiceTimeout = std::chrono::seconds(120);
constexpr auto kListTimeout = std::chrono::seconds(180);
constexpr auto kIdleTime = std::chrono::seconds(10);
constexpr auto kWindowIdleTime = std::chrono::seconds(30);

// A temporary folder removed with everything in it.
class Profile {
public:
    Profile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tanvex-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~Profile()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // The program's database in this profile (its documents folder under XDG_DATA_HOME).
    [[nodiscard]] std::filesystem::path database() const
    {
        return m_path / "data" / "Tanvex" / "Tanvex" / "Documents" / "drevo.db";
    }

private:
    std::filesystem::path m_path;
};

// This process's environment with the variables named in `set` put in their place: "NAME=value"
// sets one, "NAME=" leaves it out.
std::vector<std::string> environmentWith(const std::vector<std::string>& set)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool replaced = std::ranges::any_of(set, [&](const std::string& item) {
            const std::string_view name = std::string_view(item).substr(0, item.find('=') + 1);
            return text.starts_with(name);
        });
        if (!replaced) {
            env.emplace_back(text);
        }
    }
    std::ranges::copy_if(set, std::back_inserter(env), [](const std::string& item) { return !item.ends_with('='); });
    return env;
}

// The variables that put a child in `profile` (its settings, data and caches, its home and
// temporary folders) without a session bus.
std::vector<std::string> profileVariables(const Profile& profile)
{
    const std::filesystem::path& root = profile.path();
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "tmp");
    return {"XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CACHE_HOME=" + (root / "cache").string(),
            "HOME=" + (root / "home").string(),
            "TMPDIR=" + (root / "tmp").string(),
            "DBUS_SESSION_BUS_ADDRESS=disabled:"};
}

// A child process: stdin and stdout on /dev/null, stderr read through a pipe (always drained,
// so the child never blocks on its log). Ended with SIGTERM, then SIGKILL after a bounded wait.
class Child {
public:
    Child(std::vector<std::string> argv, std::vector<std::string> env)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        m_stderr = fds[0];
        std::vector<char*> args;
        for (std::string& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        m_started = Clock::now();
        const int spawned = ::posix_spawn(&m_pid, args.front(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            m_error = "spawn " + argv.front() + ": " + std::strerror(spawned);
        }
    }

    ~Child()
    {
        stop();
        if (m_stderr >= 0) {
            ::close(m_stderr);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] const std::string& output() const { return m_output; }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] Clock::time_point started() const { return m_started; }
    void fail(std::string error)
    {
        if (m_error.empty()) {
            m_error = std::move(error);
        }
    }

    // Waits up to `time` for output and appends it; the end of the output is an error, unless
    // `endIsError` is false.
    void readFor(Clock::duration time, bool endIsError = true)
    {
        if (m_stderr < 0 || m_ended) {
            if (m_ended) {
                std::this_thread::sleep_for(std::min<Clock::duration>(time, std::chrono::milliseconds(50)));
            }
            return;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
        pollfd fd{m_stderr, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::clamp<long long>(ms, 1, 1000)));
        if (ready <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t got = ::read(m_stderr, chunk, sizeof chunk);
        if (got > 0) {
            m_output.append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            m_ended = true;
            if (endIsError) {
                fail("the " + std::string(m_name) + " ended: " + tail());
            }
        }
    }

    // Waits for the child to end by itself; its exit status, or nothing after `time`.
    std::optional<int> waitForExit(Clock::duration time)
    {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            readFor(std::chrono::milliseconds(50), false);
            int status = 0;
            if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return std::nullopt;
    }

    // A "VmRSS:"-style line of /proc/<pid>/status, in MB (10^6 bytes); nothing if absent.
    [[nodiscard]] std::optional<double> statusMb(std::string_view field) const
    {
        const auto kib = statusNumber(field);
        return kib ? std::optional<double>(*kib * 1024.0 / 1e6) : std::nullopt;
    }

    // A number field of /proc/<pid>/status as it stands ("Threads"); nothing if absent.
    [[nodiscard]] std::optional<double> statusNumber(std::string_view field) const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
                return std::strtod(line.c_str() + field.size() + 1, nullptr);
            }
        }
        return std::nullopt;
    }

    void stop()
    {
        if (m_pid <= 0) {
            return;
        }
        ::kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    void setName(const char* name) { m_name = name; }

private:
    [[nodiscard]] std::string tail() const
    {
        return m_output.substr(m_output.size() > 2000 ? m_output.size() - 2000 : 0);
    }

    pid_t m_pid = -1;
    int m_stderr = -1;
    bool m_ended = false;
    const char* m_name = "child";
    std::string m_output;
    std::string m_error;
    Clock::time_point m_started;
};

// The program as a child. `display` empty: offscreen; else an X11 window on that display, with
// the default Qt Quick backend and GL integration. `extra` are more variables of its environment.
class Program : public Child {
public:
    explicit Program(const Profile& profile, const std::string& display = {}, std::vector<std::string> extra = {})
        : Child({TANVEX_PROGRAM_PATH}, environment(profile, display, std::move(extra)))
    {
        setName("program");
        if (profile.path().empty()) {
            fail("could not make a temporary profile folder");
        }
    }

    // Reads stderr until the first-frame line; the wall time since the spawn and the program's
    // own count, or nothing (error() says why).
    struct FirstFrame {
        double wallMs = 0;
        double reportedMs = 0;
    };
    std::optional<FirstFrame> waitForFirstFrame()
    {
        const auto deadline = started() + kFirstFrameTimeout;
        while (error().empty()) {
            if (auto reported = takeFirstFrameLine()) {
                return FirstFrame{std::chrono::duration<double, std::milli>(m_lineSeen - started()).count(), *reported};
            }
            if (Clock::now() >= deadline) {
                fail("no first-frame line within 20 s");
                break;
            }
            readFor(deadline - Clock::now());
            if (m_lineSeen == Clock::time_point{} && output().find("first-frame ") != std::string::npos) {
                m_lineSeen = Clock::now();
            }
        }
        return std::nullopt;
    }

private:
    static std::vector<std::string> environment(const Profile& profile, const std::string& display,
                                                std::vector<std::string> extra)
    {
        std::vector<std::string> set = profile.path().empty() ? std::vector<std::string>{} : profileVariables(profile);
        if (display.empty()) {
            set.emplace_back("QT_QPA_PLATFORM=offscreen");
            set.emplace_back("DISPLAY=");
        } else {
            set.emplace_back("QT_QPA_PLATFORM=xcb");
            set.emplace_back("DISPLAY=" + display);
        }
        set.emplace_back("TANVEX_REPORT_FIRST_FRAME=1");
        set.emplace_back("QT_QUICK_BACKEND=");
        set.emplace_back("QT_XCB_GL_INTEGRATION=");
        set.insert(set.end(), extra.begin(), extra.end());
        return environmentWith(set);
    }

    // The number of a complete "first-frame <ms>" line, if one has arrived.
    std::optional<double> takeFirstFrameLine()
    {
        const size_t at = output().find("first-frame ");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const size_t end = output().find('\n', at);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        return std::strtod(output().c_str() + at + 12, nullptr);
    }

    Clock::time_point m_lineSeen;
};

// The value of a string member of a JSON object as the fake service writes service.json (one
// member per line, no escapes in the paths it writes); empty when absent.
std::string stringMember(const std::string& json, std::string_view name)
{
    const size_t key = json.find("\"" + std::string(name) + "\"");
    if (key == std::string::npos) {
        return {};
    }
    const size_t open = json.find('"', json.find(':', key) + 1);
    const size_t close = open == std::string::npos ? open : json.find('"', open + 1);
    return close == std::string::npos ? std::string() : json.substr(open + 1, close - open - 1);
}

// The local fake service (tools/fake_service) with a list of `servers` servers, its files in
// `profile`/service, and the program's settings for it written into `profile`; then what the
// program needs besides to trust it (`programVariables`).
class Service {
public:
    // `more` are more of its options.
    Service(const Profile& profile, int servers, std::vector<std::string> more = {})
        : m_dir(profile.path() / "service"),
          m_child(withMore({"/usr/bin/python3", TANVEX_SOURCE_DIR "/tools/fake_service/fake_service.py", "--profile",
                            m_dir.string(), "--servers", std::to_string(servers)},
                           std::move(more)),
                  environmentWith(withoutByteCode(profileVariables(profile))))
    {
        m_child.setName("fake service");
        const std::filesystem::path ready = m_dir / "service.json";
        const auto deadline = Clock::now() + kServiceTimeout;
        std::string json;
        while (m_child.error().empty() && Clock::now() < deadline) {
            if (std::filesystem::exists(ready)) {
                std::ifstream file(ready);
                std::stringstream text;
                text << file.rdbuf();
                json = text.str();
                if (json.find("\"control_url\"") != std::string::npos) {
                    break;
                }
            }
            m_child.readFor(std::chrono::milliseconds(100));
        }
        m_caFile = stringMember(json, "ca_file");
        if (m_caFile.empty()) {
            m_child.fail("the fake service did not write service.json within 120 s: " + m_child.output());
            return;
        }
        Child writer({TANVEX_RUN_PROFILE_PATH, ready.string()}, environmentWith(profileVariables(profile)));
        writer.setName("profile writer");
        const std::optional<int> status = writer.waitForExit(std::chrono::seconds(60));
        if (status != 0) {
            m_child.fail("tanvex_run_profile failed: " + writer.output());
        }
    }

    [[nodiscard]] const std::string& error() const { return m_child.error(); }
    // The program trusts the service's test authority, as under `make run`.
    [[nodiscard]] std::vector<std::string> programVariables() const { return {"TANVEX_EXTRA_CA_FILE=" + m_caFile}; }
    // Keeps its log drained.
    void drain() { m_child.readFor(std::chrono::milliseconds(0)); }

private:
    static std::vector<std::string> withMore(std::vector<std::string> argv, std::vector<std::string> more)
    {
        argv.insert(argv.end(), more.begin(), more.end());
        return argv;
    }
    static std::vector<std::string> withoutByteCode(std::vector<std::string> set)
    {
        set.emplace_back("PYTHONDONTWRITEBYTECODE=1");
        return set;
    }

    std::filesystem::path m_dir;
    Child m_child;
    std::string m_caFile;
};

// The rows of the table servers in the database at `path`, read as another process would; -1
// while the file or the table is not there or cannot be read.
long long storedServers(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(path)) {
        return -1;
    }
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM servers", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// Lets the program and the service run for the given real time, their logs drained.
void idle(Program& program, Service& service, Clock::duration time)
{
    const auto until = Clock::now() + time;
    while (program.error().empty() && Clock::now() < until) {
        service.drain();
        program.readFor(std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(100)));
    }
}

// The program started signed in against `service`: it registers automatically, downloads the
// list and stores it; returns once all `servers` rows are in its database (the program's and the
// service's logs drained meanwhile), with the error on the program otherwise.
void waitForStoredList(Program& program, Service& service, const Profile& profile, int servers)
{
    if (!program.waitForFirstFrame()) {
        return;
    }
    const auto deadline = Clock::now() + kListTimeout;
    while (program.error().empty()) {
        if (storedServers(profile.database()) == servers) {
            return;
        }
        if (Clock::now() >= deadline) {
            program.fail("the list of " + std::to_string(servers) + " servers was not stored within 180 s");
            return;
        }
        service.drain();
        program.readFor(std::chrono::milliseconds(100));
    }
}

// Spawn to first frame, wall time seen by this process (the time column, mean of the runs);
// `program_ms` is the program's own count from its process start, `worst_ms` the slowest run,
// `limit_ratio` that run against 500 ms and `under_500ms` 1 when every run was under it.
void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    double worstMs = 0;
    double programMsSum = 0;
    for (auto _ : state) {
        Profile profile;
        Program program(profile);
        const auto frame = program.waitForFirstFrame();
        if (!frame) {
            state.SkipWithError(program.error().c_str());
            return;
        }
        state.SetIterationTime(frame->wallMs / 1000.0);
        worstMs = std::max(worstMs, frame->wallMs);
        programMsSum += frame->reportedMs;
    }
    state.counters["program_ms"] = programMsSum / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worstMs;
    state.counters["limit_ratio"] = worstMs / kStartLimitMs;
    state.counters["under_500ms"] = worstMs < kStartLimitMs ? 1 : 0;
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// How many times the service has served the server list so far, by its log of requests.
int listDownloads(const Profile& profile)
{
    std::ifstream log(profile.path() / "service" / "requests.jsonl");
    std::string line;
    int count = 0;
    while (std::getline(log, line)) {
        count += line.find("serverListZip") != std::string::npos ? 1 : 0;
    }
    return count;
}

// The program started again on the profile, whose database holds the list already: it reads the
// stored list and downloads it again at its start, the new list replacing the stored one; returns
// once the service has served the list `downloads` times in all.
void waitForListDownload(Program& program, Service& service, const Profile& profile, int downloads)
{
    if (!program.waitForFirstFrame()) {
        return;
    }
    const auto deadline = Clock::now() + kListTimeout;
    while (program.error().empty() && listDownloads(profile) < downloads) {
        if (Clock::now() >= deadline) {
            program.fail("the list was not downloaded again within 180 s");
            return;
        }
        service.drain();
        program.readFor(std::chrono::milliseconds(100));
    }
}

// The largest resident size of each list length measured so far in this run, for the growth
// from the shortest list.
std::map<int, double>& idleMemoryByList()
{
    static std::map<int, double> measured;
    return measured;
}

// What the program holds after sitting idle: resident now, and the most it ever held.
struct Held {
    double rssMb = 0;
    double hwmMb = 0;
};

std::optional<Held> heldBy(Program& program)
{
    const auto rss = program.statusMb("VmRSS");
    const auto hwm = program.statusMb("VmHWM");
    if (!program.error().empty() || !rss || !hwm) {
        program.fail("no VmRSS/VmHWM in /proc");
        return std::nullopt;
    }
    return Held{*rss, *hwm};
}

// Signed in with a list of `servers` (the argument) servers: started in a fresh profile, the list
// downloaded and stored, then 10 s idle; and started again on that profile (the list is
// downloaded at every start and replaces the stored one), then 10 s idle after that download.
// In MB of 10^6 bytes, the largest over the runs: `rss_mb` and `restart_rss_mb` the resident
// size (VmRSS) of the first and of the second start, `hwm_mb` and `restart_hwm_mb` the most each
// held (VmHWM, the import's peak included). `limit_ratio` is the larger resident size against its
// goal: 120 MB up to 10,000 servers, 200 MB with 100,000; with 100,000 `peak_ratio` is the larger
// peak against 300 MB; with 10,000, `growth_mb` is what the list adds to the resident size with
// 500 (when that ran first) and `growth_ratio` that against 10 MB. The time column is
// meaningless.
void BM_IdleMemory(benchmark::State& state)
{
    const int servers = static_cast<int>(state.range(0));
    Held first;
    Held restart;
    for (auto _ : state) {
        Profile profile;
        Service service(profile, servers);
        if (!service.error().empty()) {
            state.SkipWithError(service.error().c_str());
            return;
        }
        for (Held* held : {&first, &restart}) {
            Program program(profile, {}, service.programVariables());
            if (held == &first) {
                waitForStoredList(program, service, profile, servers);
            } else {
                waitForListDownload(program, service, profile, 2);
            }
            idle(program, service, kIdleTime);
            const std::optional<Held> now = heldBy(program);
            if (!now) {
                state.SkipWithError(program.error().c_str());
                return;
            }
            held->rssMb = std::max(held->rssMb, now->rssMb);
            held->hwmMb = std::max(held->hwmMb, now->hwmMb);
        }
    }
    const double rssMb = std::max(first.rssMb, restart.rssMb);
    const double limitMb = servers >= kLargeList ? kLargeListLimitMb : kMemoryLimitMb;
    state.counters["rss_mb"] = first.rssMb;
    state.counters["hwm_mb"] = first.hwmMb;
    state.counters["restart_rss_mb"] = restart.rssMb;
    state.counters["restart_hwm_mb"] = restart.hwmMb;
    state.counters["limit_ratio"] = rssMb / limitMb;
    if (servers >= kLargeList) {
        state.counters["peak_ratio"] = std::max(first.hwmMb, restart.hwmMb) / kLargeListPeakLimitMb;
    }
    idleMemoryByList()[servers] = rssMb;
    if (const auto reference = idleMemoryByList().find(kReferenceList);
        servers > kReferenceList && servers < kLargeList && reference != idleMemoryByList().end()) {
        state.counters["growth_mb"] = rssMb - reference->second;
        state.counters["growth_ratio"] = (rssMb - reference->second) / kListGrowthLimitMb;
    }
}
BENCHMARK(BM_IdleMemory)
    ->Arg(kReferenceList)
    ->Arg(10'000)
    ->Arg(kLargeList)
    ->ArgName("servers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An X server of its own (Xvfb on a display number it picks, no TCP), ended with the benchmark.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_error = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The display number comes back on descriptor 3.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        char program[] = "/usr/bin/Xvfb";
        char displayFd[] = "-displayfd";
        char three[] = "3";
        char screen[] = "-screen";
        char zero[] = "0";
        char size[] = "1280x1024x24";
        char nolisten[] = "-nolisten";
        char tcp[] = "tcp";
        char* argv[] = {program, displayFd, three, screen, zero, size, nolisten, tcp, nullptr};
        const int spawned = ::posix_spawn(&m_pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            m_error = std::string("spawn /usr/bin/Xvfb: ") + std::strerror(spawned);
            ::close(fds[0]);
            return;
        }
        std::string number;
        pollfd fd{fds[0], POLLIN, 0};
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
            if (::poll(&fd, 1, 200) > 0) {
                char chunk[32];
                const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
                if (got <= 0) {
                    break;
                }
                number.append(chunk, static_cast<size_t>(got));
            }
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            m_error = "Xvfb did not report its display within 10 s";
            return;
        }
        m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] const std::string& display() const { return m_display; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

// A process's resident memory by /proc/<pid>/smaps, in MB of 10^6 bytes: all of it, what the
// GL driver's files take (Mesa's drivers and gallium, LLVM, GL and EGL dispatch, libdrm), and
// its anonymous memory.
struct Resident {
    double totalMb = 0;
    double driverMb = 0;
    double anonymousMb = 0;
};

bool isDriverFile(std::string_view path)
{
    static constexpr std::string_view parts[] = {"/dri/",     "libLLVM",   "libgallium",   "swrast",     "libGLX",
                                                 "libEGL",    "libGL.so",  "libglapi",     "libdrm",     "libgbm",
                                                 "libvulkan", "libOpenGL", "libxshmfence", "libsensors", "libelf"};
    return std::ranges::any_of(parts, [&](std::string_view p) { return path.find(p) != std::string_view::npos; });
}

std::optional<Resident> residentOf(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    if (!smaps) {
        return std::nullopt;
    }
    Resident out;
    std::string line;
    std::string path;
    while (std::getline(smaps, line)) {
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            const size_t slash = line.find('/');
            path = slash == std::string::npos ? std::string() : line.substr(slash);
            continue;
        }
        const auto field = [&](std::string_view name) -> std::optional<double> {
            if (!line.starts_with(name)) {
                return std::nullopt;
            }
            return std::strtod(line.c_str() + name.size(), nullptr) * 1024.0 / 1e6;
        };
        if (auto rss = field("Rss:")) {
            out.totalMb += *rss;
            if (!path.empty() && isDriverFile(path)) {
                out.driverMb += *rss;
            }
        } else if (auto anonymous = field("Anonymous:")) {
            out.anonymousMb += *anonymous;
        }
    }
    return out;
}

// In an X11 window on Mesa's software GL, signed in with 10,000 servers, the list stored, then
// 30 s idle on the main screen: `rss_mb` all resident memory, `driver_mb` the GL driver's files
// (LLVM, swrast, ...), `own_mb` the rest (the program's own), `anon_mb` the anonymous part,
// `threads`; `own_ratio` is the own share against 80 MB, `total_ratio` all of it against 150 MB.
// The time column is meaningless.
void BM_IdleMemoryInWindow(benchmark::State& state)
{
    XServer server;
    if (!server.error().empty()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    Resident worst;
    double threads = 0;
    for (auto _ : state) {
        Profile profile;
        Service service(profile, kWindowList);
        if (!service.error().empty()) {
            state.SkipWithError(service.error().c_str());
            return;
        }
        Program program(profile, server.display(), service.programVariables());
        waitForStoredList(program, service, profile, kWindowList);
        idle(program, service, kWindowIdleTime);
        const auto resident = residentOf(program.pid());
        const auto count = program.statusNumber("Threads");
        if (!program.error().empty() || !resident) {
            state.SkipWithError(program.error().empty() ? "no smaps in /proc" : program.error().c_str());
            return;
        }
        if (resident->totalMb > worst.totalMb) {
            worst = *resident;
        }
        threads = std::max(threads, count.value_or(0));
    }
    const double ownMb = worst.totalMb - worst.driverMb;
    state.counters["rss_mb"] = worst.totalMb;
    state.counters["driver_mb"] = worst.driverMb;
    state.counters["own_mb"] = ownMb;
    state.counters["anon_mb"] = worst.anonymousMb;
    state.counters["threads"] = threads;
    state.counters["own_ratio"] = ownMb / kWindowOwnGoalMb;
    state.counters["total_ratio"] = worst.totalMb / kWindowTotalGoalMb;
}
BENCHMARK(BM_IdleMemoryInWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

// The processor time of a process (all its threads, user and system) so far, in seconds.
std::optional<double> cpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // "pid (comm) state ppid ...": the fields after the command's closing bracket, utime the
    // 14th field of the line and stime the 15th.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream rest(text.substr(close + 1));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && rest >> field; ++index) {
        if (index >= 14) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// What a command prints on its standard output (its errors dropped), once it has ended within
// 20 s with status 0; nothing otherwise.
std::optional<std::string> commandOutput(std::vector<std::string> argv, const std::vector<std::string>& set)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::vector<std::string> env = environmentWith(set);
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args.front(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    pollfd fd{fds[0], POLLIN, 0};
    while (Clock::now() < deadline) {
        if (::poll(&fd, 1, 200) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        out.append(chunk, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    if (Clock::now() >= deadline) {
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}

// A stand-in for the packet-tunnel helper on a socket of its own (the program finds it through
// TANVEX_HELPER_SOCKET), speaking the helper's protocol: frames of a 4-byte big-endian length
// and JSON. It stores every configuration and starts every tunnel it is asked to, reports it
// connecting, and then says nothing more about it until `reportConnected`: the program shows
// "Connecting..." as long as a server takes to answer. It runs on a thread of its own.
class StalledHelper {
public:
    explicit StalledHelper(std::filesystem::path socket) : m_path(std::move(socket))
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = m_path.string();
        if (m_listener < 0 || path.size() >= sizeof address.sun_path) {
            m_error = "no socket for the helper at " + path;
            return;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
            m_error = "the helper cannot listen at " + path + ": " + std::strerror(errno);
            return;
        }
        m_thread = std::thread([this] { run(); });
    }
    ~StalledHelper()
    {
        if (m_thread.joinable()) {
            const char stop = 's';
            (void)::write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    StalledHelper(const StalledHelper&) = delete;
    StalledHelper& operator=(const StalledHelper&) = delete;

    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // How many tunnels (OpenVPN or IKEv2) the program asked for, and how many it stopped.
    [[nodiscard]] int starts() const { return m_starts.load(); }
    [[nodiscard]] int stops() const { return m_stops.load(); }
    // The tunnel last started is up.
    void reportConnected()
    {
        const char up = 'c';
        (void)::write(m_wake[1], &up, 1);
    }

private:
    struct Client {
        int fd = -1;
        std::string buffer;
        bool registered = false;
    };

    // The number of the first member `name` (-1 without one): the request's "id".
    static long long numberAfter(const std::string& json, std::string_view name)
    {
        const size_t at = json.find("\"" + std::string(name) + "\"");
        if (at == std::string::npos) {
            return -1;
        }
        const size_t colon = json.find(':', at);
        return colon == std::string::npos ? -1 : std::strtoll(json.c_str() + colon + 1, nullptr, 10);
    }

    static void send(Client& client, long long re, const std::string& message)
    {
        const std::string body = "{\"re\":" + std::to_string(re) + ",\"message\":" + message + "}";
        const auto size = static_cast<std::uint32_t>(body.size());
        std::string frame{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                          static_cast<char>(size)};
        frame += body;
        for (size_t sent = 0; sent < frame.size();) {
            const ssize_t wrote = ::send(client.fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) {
                return;
            }
            sent += static_cast<size_t>(wrote);
        }
    }

    void pushToAll(const std::string& message)
    {
        for (Client& client : m_clients) {
            if (client.registered) {
                send(client, 0, message);
            }
        }
    }

    void answer(Client& client, const std::string& json)
    {
        const long long id = numberAfter(json, "id");
        const std::string type = stringMember(json, "type");
        const std::string ok = R"({"type":"reply","ok":true})";
        if (type == "register") {
            client.registered = true;
            send(client, id,
                 R"({"type":"registered","version":1,"status":)" + std::to_string(m_status) + R"(,"profileStatus":)" +
                     std::to_string(m_profileStatus) + "}");
        } else if (type == "connect" || type == "profileStart") {
            send(client, id, ok);
            m_profileStarted = type == "profileStart";
            setStatus(2);
            ++m_starts;
        } else if (type == "disconnect" || type == "profileStop") {
            setStatus(1);
            send(client, id, ok);
            ++m_stops;
        } else if (type == "lastDisconnectError") {
            send(client, id, R"({"type":"lastDisconnectError","hasProfile":true})");
        } else if (type == "profileLoad") {
            send(client, id, R"({"type":"profile"})");
        } else {
            send(client, id, ok);
        }
    }

    // The status (NEVPNStatus: 1 disconnected, 2 connecting, 3 connected) of the tunnel last
    // started, told to every registered connection.
    void setStatus(int status)
    {
        if (m_profileStarted) {
            m_profileStatus = status;
            pushToAll(R"({"type":"profileStatus","status":)" + std::to_string(status) + "}");
        } else {
            m_status = status;
            pushToAll(R"({"type":"status","status":)" + std::to_string(status) + "}");
        }
    }

    void run()
    {
        while (true) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Client& client : m_clients) {
                fds.push_back({client.fd, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) {
                return;
            }
            if ((fds[0].revents & POLLIN) != 0) {
                char what = 0;
                if (::read(m_wake[0], &what, 1) != 1 || what == 's') {
                    break;
                }
                setStatus(3);
            }
            if ((fds[1].revents & POLLIN) != 0) {
                const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    m_clients.push_back(Client{fd, {}, false});
                }
            }
            std::vector<int> closed;
            for (size_t i = 2; i < fds.size(); ++i) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                Client& client = *std::ranges::find(m_clients, fds[i].fd, &Client::fd);
                char chunk[65536];
                const ssize_t got = ::read(client.fd, chunk, sizeof chunk);
                if (got <= 0) {
                    closed.push_back(client.fd);
                    continue;
                }
                client.buffer.append(chunk, static_cast<size_t>(got));
                while (client.buffer.size() >= 4) {
                    const auto byte = [&](size_t at) {
                        return static_cast<std::uint32_t>(static_cast<unsigned char>(client.buffer[at]));
                    };
                    const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
                    if (client.buffer.size() < 4 + length) {
                        break;
                    }
                    const std::string json = client.buffer.substr(4, length);
                    client.buffer.erase(0, 4 + length);
                    answer(client, json);
                }
            }
            for (int fd : closed) {
                ::close(fd);
                std::erase_if(m_clients, [fd](const Client& client) { return client.fd == fd; });
            }
        }
        for (const Client& client : m_clients) {
            ::close(client.fd);
        }
    }

    std::filesystem::path m_path;
    std::string m_error;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::vector<Client> m_clients;
    int m_status = 1;
    int m_profileStatus = 0;
    bool m_profileStarted = false;
    std::atomic<int> m_starts{0};
    std::atomic<int> m_stops{0};
};

constexpr double kConnectingGoalShare = 0.15;
constexpr auto kConnectingTime = std::chrono::seconds(10);
constexpr auto kStateTime = std::chrono::seconds(5);

// The number of a "KEY=123" line of `text` (-1 without one).
long long numberAfterLine(const std::string& text, std::string_view key)
{
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::strtoll(text.c_str() + at + key.size(), nullptr, 10);
}

// The program's window on `display` (its visible one), with its size; empty when not found.
struct Window {
    std::string id;
    int width = 0;
    int height = 0;
};

std::optional<Window> windowOf(pid_t pid, const std::string& display)
{
    const std::vector<std::string> env{"DISPLAY=" + display};
    const auto ids = commandOutput({"/usr/bin/xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, env);
    if (!ids || ids->empty()) {
        return std::nullopt;
    }
    Window window{ids->substr(0, ids->find('\n'))};
    const auto shape = commandOutput({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window.id}, env);
    if (!shape) {
        return std::nullopt;
    }
    window.width = static_cast<int>(numberAfterLine(*shape, "WIDTH="));
    window.height = static_cast<int>(numberAfterLine(*shape, "HEIGHT="));
    if (window.width <= 0 || window.height <= 0) {
        return std::nullopt;
    }
    return window;
}

// The window's picture as rows of red, green and blue bytes (ImageMagick's `import`, through
// `scratch`); empty when it cannot be taken.
std::string pictureOf(const Window& window, const std::string& display, const std::filesystem::path& scratch)
{
    const std::filesystem::path path = scratch / "window.rgb";
    if (!commandOutput({"/usr/bin/import", "-window", window.id, "-depth", "8", "rgb:" + path.string()},
                       {"DISPLAY=" + display})) {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto expected = static_cast<size_t>(window.width) * static_cast<size_t>(window.height) * 3;
    return bytes.size() == expected ? bytes : std::string();
}

// Keeps the window's picture as `name` (a PNG) in the benchmarks' output folder, to be looked at.
void keepPicture(const Window& window, const std::string& display, const std::string& name)
{
    std::error_code ignored;
    std::filesystem::create_directories(TANVEX_BENCH_OUTPUT_DIR, ignored);
    (void)commandOutput({"/usr/bin/import", "-window", window.id, std::string(TANVEX_BENCH_OUTPUT_DIR "/") + name},
                        {"DISPLAY=" + display});
}

// The middle of the connect button on the picture: the longest run of the button's colour
// (accent1, #FA3B1E), at least 30 pixels high, down a column 120 pixels left of the window's
// middle (inside the button, beside its label). Nothing when the picture is not the window's.
std::optional<int> connectButtonRow(const std::string& picture, const Window& window)
{
    const int x = window.width / 2 - 120;
    if (x < 0 || picture.size() != static_cast<size_t>(window.width) * static_cast<size_t>(window.height) * 3) {
        return std::nullopt;
    }
    int best = 0;
    int bestEnd = 0;
    int run = 0;
    for (int y = 0; y < window.height; ++y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(window.width) + static_cast<size_t>(x)) * 3;
        const int r = static_cast<unsigned char>(picture[at]);
        const int g = static_cast<unsigned char>(picture[at + 1]);
        const int b = static_cast<unsigned char>(picture[at + 2]);
        run = std::abs(r - 0xFA) + std::abs(g - 0x3B) + std::abs(b - 0x1E) < 40 ? run + 1 : 0;
        if (run > best) {
            best = run;
            bestEnd = y;
        }
    }
    return best >= 30 ? std::optional<int>(bestEnd - best / 2) : std::nullopt;
}

// The share of one core the program took over `time` of real time (its processor time over the
// wall time), its log and the service's drained meanwhile; and the X server's over the same time.
struct Share {
    double program = 0;
    double xserver = 0;
};

std::optional<Share> shareOver(Program& program, Service& service, pid_t xserver, Clock::duration time)
{
    const auto programBefore = cpuSeconds(program.pid());
    const auto serverBefore = cpuSeconds(xserver);
    const auto started = Clock::now();
    idle(program, service, time);
    const auto programAfter = cpuSeconds(program.pid());
    const auto serverAfter = cpuSeconds(xserver);
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    if (!program.error().empty() || !programBefore || !programAfter || !serverBefore || !serverAfter) {
        program.fail("no processor times in /proc");
        return std::nullopt;
    }
    return Share{(*programAfter - *programBefore) / wall, (*serverAfter - *serverBefore) / wall};
}

// In an X11 window on Mesa's software GL, signed in with 500 servers, against a tunnel helper
// that starts every tunnel and never reports one up: the share of one core the program takes
// (its processor time, every thread's, over the wall time) while its main screen says
// "Connecting...", for 10 s from 2 s after the click on Connect. `connecting_share` is the larger
// of the runs and `limit_ratio` that against 15 % of a core; `xserver_share` is what Xvfb took
// meanwhile to receive the frames; `idle_share` and `connected_share` are the program's share
// over 5 s on the same screen before the click and once the helper reported the tunnel up, each
// 10 s after the list was stored or the tunnel reported up. Pictures of the three states go to bench-output/. The time
// column is meaningless.
void BM_ConnectingCpuInWindow(benchmark::State& state)
{
    XServer server;
    if (!server.error().empty()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    Share connecting;
    double idleShare = 0;
    double connectedShare = 0;
    for (auto _ : state) {
        Profile profile;
        // Up to date: no newer version on offer, so no update pop-up over the screen.
        Service service(profile, kReferenceList, {"--update-version", TANVEX_PROGRAM_VERSION});
        if (!service.error().empty()) {
            state.SkipWithError(service.error().c_str());
            return;
        }
        StalledHelper helper(profile.path() / "helper.sock");
        if (!helper.error().empty()) {
            state.SkipWithError(helper.error().c_str());
            return;
        }
        std::vector<std::string> variables = service.programVariables();
        variables.push_back("TANVEX_HELPER_SOCKET=" + helper.path().string());
        Program program(profile, server.display(), variables);
        waitForStoredList(program, service, profile, kReferenceList);
        idle(program, service, kIdleTime);
        const std::optional<Window> window = windowOf(program.pid(), server.display());
        if (!program.error().empty() || !window) {
            state.SkipWithError(program.error().empty() ? "no window of the program on the X server"
                                                        : program.error().c_str());
            return;
        }
        const auto idleNow = shareOver(program, service, server.pid(), kStateTime);
        keepPicture(*window, server.display(), "connecting_cpu_idle.png");
        const std::optional<int> row = connectButtonRow(pictureOf(*window, server.display(), profile.path()), *window);
        if (!idleNow || !row) {
            state.SkipWithError(idleNow ? "no connect button on the window's picture" : program.error().c_str());
            return;
        }
        (void)commandOutput({"/usr/bin/xdotool", "mousemove", "--window", window->id,
                             std::to_string(window->width / 2 - 120), std::to_string(*row), "click", "1"},
                            {"DISPLAY=" + server.display()});
        const auto clickDeadline = Clock::now() + std::chrono::seconds(20);
        while (program.error().empty() && helper.starts() == 0 && Clock::now() < clickDeadline) {
            idle(program, service, std::chrono::milliseconds(100));
        }
        if (helper.starts() == 0) {
            state.SkipWithError(program.error().empty() ? "the click on Connect started no tunnel within 20 s"
                                                        : program.error().c_str());
            return;
        }
        idle(program, service, std::chrono::seconds(2));
        keepPicture(*window, server.display(), "connecting_cpu_connecting.png");
        const int stops = helper.stops();
        const auto connectingNow = shareOver(program, service, server.pid(), kConnectingTime);
        if (!connectingNow || helper.stops() != stops) {
            state.SkipWithError(connectingNow ? "the program stopped connecting while it was measured"
                                              : program.error().c_str());
            return;
        }
        keepPicture(*window, server.display(), "connecting_cpu_connecting_end.png");
        helper.reportConnected();
        idle(program, service, kIdleTime);
        const auto connectedNow = shareOver(program, service, server.pid(), kStateTime);
        keepPicture(*window, server.display(), "connecting_cpu_connected.png");
        if (!connectedNow) {
            state.SkipWithError(program.error().c_str());
            return;
        }
        if (connectingNow->program > connecting.program) {
            connecting = *connectingNow;
        }
        idleShare = std::max(idleShare, idleNow->program);
        connectedShare = std::max(connectedShare, connectedNow->program);
    }
    state.counters["connecting_share"] = connecting.program;
    state.counters["xserver_share"] = connecting.xserver;
    state.counters["idle_share"] = idleShare;
    state.counters["connected_share"] = connectedShare;
    state.counters["limit_ratio"] = connecting.program / kConnectingGoalShare;
}
BENCHMARK(BM_ConnectingCpuInWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace bench

BENCHMARK_MAIN();
