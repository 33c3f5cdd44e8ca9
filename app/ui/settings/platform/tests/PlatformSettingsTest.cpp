// The run-at-login switch: the stored flag, the desktop's login item and the line on standard
// output, one toggle after the other.
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "common/presentation/component/ComponentContext.h"
#include "platform/loginitem/LoginItems.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace tanvex::app::ui::settings {
namespace {

using common::coroutines::ScopedVirtualClock;

// Login items recorded; the answer is `accepted`.
class FakeLoginItems final : public platform::loginitem::LoginItems {
public:
    // Notes the request before answering, so that a refused one is recorded too.
    bool setEnabled(const QString& id, bool enabled) override
    {
        calls.append({id, enabled});
        return accepted;
    }
    QList<std::pair<QString, bool>> calls;
    bool accepted = true;
};

// What the process writes to standard output while it lives.
class StdoutCapture {
public:
    // The flush sends text that is already buffered to the real output, so that it does not land
    // in the capture. The descriptor itself is then pointed at a temporary file, and the saved
    // duplicate is the way back.
    StdoutCapture()
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    // Puts standard output back first, which also pushes the buffered rest into the file; from
    // then on nothing more is captured. The writes left the shared file offset at the end, hence
    // the rewind, and a second call reads the same text again.
    QString text()
    {
        restore();
        std::rewind(m_file);
        QByteArray out;
        char buffer[256];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file)) {
            out.append(buffer, static_cast<qsizetype>(n));
        }
        return QString::fromUtf8(out);
    }

private:
    // Does its work once: m_saved becomes -1, so the destructor changes nothing after text() has
    // restored. The flush has to come before dup2, or text still in the buffer would go to the
    // real output.
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stdout);
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

class PlatformSettingsTest : public ::testing::Test {
protected:
    // Each call makes another view model over the same store, so two of them share one stored
    // flag.
    std::shared_ptr<PlatformSettingsVMImpl> make(std::shared_ptr<platform::loginitem::LoginItems> items)
    {
        return common::presentation::makeViewModel<PlatformSettingsVMImpl>(context, store, std::move(items));
    }
    // Reads the settings layer directly, past the store. An empty optional means that the key is
    // absent, which is not the same as a stored false.
    [[nodiscard]] std::optional<bool> stored() const { return layer->getBooleanOrNull(RunOnMain().key()); }

    // The members are built from top to bottom, and the order matters: the layer's path needs
    // `dir`, the store needs `layer` and the context needs `lifecycle`. Destruction runs the other
    // way, so the clock goes last.
    ScopedVirtualClock clock;
    QTemporaryDir dir;
    std::shared_ptr<common::settings::ObservableSettings> layer =
        std::make_shared<common::settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini")));
    std::shared_ptr<common::settings::SettingsStoreImpl> store =
        std::make_shared<common::settings::SettingsStoreImpl>(layer);
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::shared_ptr<FakeLoginItems> items = std::make_shared<FakeLoginItems>();
};

TEST_F(PlatformSettingsTest, AFreshInstallShowsTheSwitchOffAndLeavesTheDesktopAlone)
{
    auto vm = make(items);
    EXPECT_FALSE(vm->stateValue().runOnStartUpEnabled);
    EXPECT_TRUE(items->calls.isEmpty());
    // Showing the default must not write it: the key stays absent.
    EXPECT_FALSE(stored().has_value());
}

TEST_F(PlatformSettingsTest, TheStoredValueIsShownBeforeTheConstructorReturns)
{
    // Written before the view model exists, and no settle follows, so the value has to arrive
    // during construction.
    layer->putBoolean(RunOnMain().key(), true);
    auto vm = make(items);
    EXPECT_TRUE(vm->stateValue().runOnStartUpEnabled);
}

TEST_F(PlatformSettingsTest, AToggleStoresRegistersAndSaysSo)
{
    auto vm = make(items);
    // The capture starts before the toggle, and settle lets the launched coroutine finish before
    // the text is read.
    StdoutCapture out;
    vm->toggleRunOnMain();
    common::coroutines::settle(*clock);
    EXPECT_EQ(out.text(), QStringLiteral("SMLoginItemSetEnabled: true Hello!\n"));
    EXPECT_EQ(stored(), true);
    EXPECT_TRUE(vm->stateValue().runOnStartUpEnabled);
    ASSERT_EQ(items->calls.size(), 1);
    EXPECT_EQ(items->calls[0], std::make_pair(QStringLiteral("com.corvane.pyrelle.LauncherApplication"), true));
}

TEST_F(PlatformSettingsTest, ToggleWithTheValueTrueStoresFalseAndRemovesTheItem)
{
    layer->putBoolean(RunOnMain().key(), true);
    auto vm = make(items);
    StdoutCapture out;
    vm->sendAction(ToggleRunOnMain{});
    common::coroutines::settle(*clock);
    // The word is the desktop's answer and not the new state: the removal succeeded, so it says
    // true although the flag becomes false.
    EXPECT_EQ(out.text(), QStringLiteral("SMLoginItemSetEnabled: true Hello!\n"));
    EXPECT_EQ(stored(), false);
    EXPECT_FALSE(vm->stateValue().runOnStartUpEnabled);
    EXPECT_EQ(items->calls.value(0).second, false);
}

TEST_F(PlatformSettingsTest, ARefusedRegistrationSetsTheFlagBack)
{
    items->accepted = false;
    auto vm = make(items);
    StdoutCapture out;
    vm->toggleRunOnMain();
    common::coroutines::settle(*clock);
    EXPECT_EQ(out.text(), QStringLiteral("SMLoginItemSetEnabled: false Hello!\n"));
    // The flag goes from false to true and back. What remains is a stored false and not an absent
    // key, because the undo writes the value.
    EXPECT_EQ(stored(), false);
    EXPECT_FALSE(vm->stateValue().runOnStartUpEnabled);
}

TEST_F(PlatformSettingsTest, TwoQuickTogglesBothHappenInTurn)
{
    auto vm = make(items);
    StdoutCapture out;
    vm->toggleRunOnMain();
    vm->toggleRunOnMain();
    common::coroutines::settle(*clock);
    // The first toggle reads false and asks for true; the second waits for the lock, reads true
    // and asks for false. Had both read false, the list would hold true twice.
    const QList<std::pair<QString, bool>> expected{{QStringLiteral("com.corvane.pyrelle.LauncherApplication"), true},
                                                   {QStringLiteral("com.corvane.pyrelle.LauncherApplication"), false}};
    EXPECT_EQ(items->calls, expected);
    EXPECT_EQ(stored(), false);
    EXPECT_EQ(out.text().count(QStringLiteral("Hello!")), 2);
}

TEST_F(PlatformSettingsTest, AChangeMadeElsewhereReachesTheSwitch)
{
    auto vm = make(items);
    // Only `other` is toggled; `vm` follows through its own collector on the shared property.
    auto other = make(items);
    other->toggleRunOnMain();
    common::coroutines::settle(*clock);
    EXPECT_TRUE(vm->stateValue().runOnStartUpEnabled);
}

TEST_F(PlatformSettingsTest, ThePreviewIsOffAndIgnoresToggles)
{
    const auto& preview = PlatformSettingsVMTest::instance();
    preview->toggleRunOnMain();
    EXPECT_FALSE(preview->stateValue().runOnStartUpEnabled);
    EXPECT_EQ(PlatformSettingsVMTest::toString(), QStringLiteral("PlatformSettingsVMTest"));
    EXPECT_EQ(toString(PlatformSettingsAction{ToggleRunOnMain{}}), QStringLiteral("ToggleRunOnMain"));
}

// The desktop side: an autostart entry under the XDG config folder (the test's own home).
class AutostartTest : public ::testing::Test {
protected:
    // The entry lies at a fixed path outside the temporary folders, so it is cleared before a test
    // as well as after it: a run that was cut short may have left one. `entry` is initialised
    // before this body runs.
    AutostartTest() { QFile::remove(entry); }
    ~AutostartTest() override { QFile::remove(entry); }

    QString entry = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                        .filePath(QStringLiteral("autostart/com.corvane.pyrelle.LauncherApplication.desktop"));
};

TEST_F(AutostartTest, EnablingWritesTheEntryAndDisablingRemovesIt)
{
    platform::loginitem::XdgAutostartLoginItems items(QStringLiteral("/opt/Tanvex/bin/Tanvex"));
    EXPECT_EQ(platform::loginitem::XdgAutostartLoginItems::entryPath(
                  QStringLiteral("com.corvane.pyrelle.LauncherApplication")),
              entry);
    EXPECT_TRUE(items.setEnabled(QStringLiteral("com.corvane.pyrelle.LauncherApplication"), true));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The line breaks on both sides make this match the whole Exec line and not a part of a longer
    // one.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/Tanvex/bin/Tanvex\"\n")));
    file.close();
    EXPECT_TRUE(items.setEnabled(QStringLiteral("com.corvane.pyrelle.LauncherApplication"), false));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(items.setEnabled(QStringLiteral("com.corvane.pyrelle.LauncherApplication"), false)); // no entry: fine
}

// The parameter is the way in which writing fails.
class AutostartFaultTest : public ::testing::TestWithParam<common::utils::testing::WriteFault> {};

// A full disk made the entry empty (or cut it at the file size limit) while enabling reported
// success: the next login started nothing, or a program of a cut path.
TEST_P(AutostartFaultTest, AnEntryThatCannotBeWrittenWholeFailsAndTheOldOneStays)
{
    const QString id = QStringLiteral("com.corvane.pyrelle.LauncherApplication");
    const QString entry = platform::loginitem::XdgAutostartLoginItems::entryPath(id);
    common::utils::testing::FaultyFolder faulty(GetParam(), QFileInfo(entry).absolutePath());
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    // Written whole before the fault begins, so that there is an old entry which the failed write
    // could damage.
    ASSERT_TRUE(
        platform::loginitem::XdgAutostartLoginItems(QStringLiteral("/opt/Tanvex/bin/Tanvex")).setEnabled(id, true));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const tests::LoggedMessages logged;
    // Another program path gives another text, so that a replaced entry would be noticed below.
    platform::loginitem::XdgAutostartLoginItems moved(QStringLiteral("/opt/Tanvex-moved/bin/Tanvex"));
    // The fault covers just the call under test and ends before the entry is read back.
    faulty.begin(64);
    EXPECT_FALSE(moved.setEnabled(id, true)) << "enabling reported success";
    faulty.end();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the entry is as it was";
    // The entry is alone in its folder: the failed attempt left no partial file beside it.
    EXPECT_EQ(QFileInfo(entry).absoluteDir().entryList(QDir::Files), QStringList{QFileInfo(entry).fileName()});
    const QString cause = GetParam() == common::utils::testing::WriteFault::FileSizeLimit
                              ? QStringLiteral("File too large")
                              : QStringLiteral("No space left on device");
    // The failure is logged once; the system's reason is looked for apart, as it depends on the
    // kind of fault.
    EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the login item")).size(), 1)
        << logged.all().join('\n').toStdString();
    EXPECT_EQ(logged.containing(cause).size(), 1);
    EXPECT_TRUE(moved.setEnabled(id, false));
}

INSTANTIATE_TEST_SUITE_P(Faults, AutostartFaultTest, ::testing::ValuesIn(common::utils::testing::kWriteFaults),
                         [](const auto& info) { return common::utils::testing::nameOf(info.param); });

TEST_F(AutostartTest, AProgramPathCannotAddArgumentsOrKeys)
{
    const QByteArray text = platform::loginitem::XdgAutostartLoginItems::entryText(
        QStringLiteral("/home/a b/\"x\"$y`z`\\w%f\nHidden=true"));
    // Two layers of escaping show here. Within the quoted argument a quote, dollar, backtick or
    // backslash gets a backslash, and the desktop file's string rules then double the backslashes:
    // a quote ends up behind two of them, and a single backslash becomes four. The percent sign is
    // doubled so that %f is no field code, and the line break is written as a backslash and an n,
    // so that Hidden=true stays inside the Exec value.
    EXPECT_TRUE(text.contains("\nExec=\"/home/a b/\\\\\"x\\\\\"\\\\$y\\\\`z\\\\`\\\\\\\\w%%f\\nHidden=true\"\n"))
        << text.toStdString();
    // Counts the line breaks of the whole entry: a sixth would mean that the path had opened a
    // line of its own.
    EXPECT_EQ(text.count('\n'), 5);
}

TEST_F(AutostartTest, AnIdentifierThatIsNoPlainNameIsRefused)
{
    platform::loginitem::XdgAutostartLoginItems items(QStringLiteral("/bin/true"));
    // The identifier becomes part of a file name, so one with a slash or with steps to the parent
    // folder could lead out of the autostart folder. It has to be refused before anything is
    // written.
    EXPECT_FALSE(items.setEnabled(QStringLiteral("../../.bashrc"), true));
    EXPECT_FALSE(items.setEnabled(QStringLiteral("a/b"), true));
    EXPECT_FALSE(QFile::exists(QFileInfo(entry).absoluteDir().filePath(QStringLiteral(".bashrc"))));
}

} // namespace
} // namespace tanvex::app::ui::settings
