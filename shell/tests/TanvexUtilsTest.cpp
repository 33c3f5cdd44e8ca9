/*
 * Checks how TanvexUtils obtains its device id from a keychain, and its template formatting and
 * gunzip helpers. The fixture first sets the main bundle, then loaded() runs the asynchronous load
 * to its end and returns utilities whose deviceId() can be asked. Tests reach the stored item
 * itself through now(), which turns a keychain coroutine into a plain call. File keychains serve
 * for restarts and write faults, in-memory ones for preset values.
 */
#include "shell/TanvexUtils.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "platform/keychain/Keychain.h"
#include "tests/support/LoggedMessages.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tanvex::shell;
using tanvex::platform::FileKeychain;
using tanvex::platform::InMemoryKeychain;

namespace {

// These two must match the names under which TanvexUtils keeps the id, as the tests write and read
// the item directly. The service name is also the one given to the main bundle.
const QString kService = QStringLiteral("com.corvane.pyrelle");
const QString kAccount = QStringLiteral("com.corvane.pyrelle.macid");

class TanvexUtilsTest : public ::testing::Test {
protected:
    // Set in the constructor so that the bundle is in place before a test builds its utilities.
    TanvexUtilsTest() { tanvex::common::utils::setMainBundle({kService, {}}); }

    // The utilities over `keychain` with the device id loaded, as the program has them.
    static std::shared_ptr<TanvexUtils> loaded(std::shared_ptr<tanvex::platform::Keychain> keychain)
    {
        auto utils = std::make_shared<TanvexUtils>(std::move(keychain), nullptr);
        auto scope = tanvex::common::coroutines::CoroutineScope::create(false);
        bool done = false;
        // The lambda refers to locals of this function, and `done` is checked right after launch
        // without running an event loop. The load must therefore complete inside launch.
        scope.launch([&]() -> tanvex::common::coroutines::Task<void> {
            co_await TanvexUtils::loadDeviceId(utils);
            done = true;
        });
        EXPECT_TRUE(done);
        return utils;
    }

    // Runs a keychain call that completes without suspending (in-memory and file keychains).
    template <class T>
    static T now(tanvex::common::coroutines::Task<T> task)
    {
        auto scope = tanvex::common::coroutines::CoroutineScope::create(false);
        std::optional<T> out;
        scope.launch([&]() -> tanvex::common::coroutines::Task<void> { out = co_await std::move(task); });
        // Requires that the task has finished within launch: `out` is still empty otherwise, and
        // there would be no value to return.
        return *out;
    }
};

} // namespace

TEST_F(TanvexUtilsTest, AnEmptyKeychainGivesANewIdThatSurvivesARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keychain"));
    QString first;
    first = loaded(std::make_shared<FileKeychain>(path))->deviceId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
    // A new keychain object and new utilities over the same path share nothing in memory with the
    // first pair, so the equal id can only come from the file.
    EXPECT_EQ(loaded(std::make_shared<FileKeychain>(path))->deviceId(), first);
    const auto stored = now(FileKeychain(path).read(kService, kAccount));
    // Two layers: the outer one tells whether the read succeeded, the inner one whether the item
    // exists. The order of the checks matters, as the inner layer may only be looked at once the
    // outer holds a value.
    ASSERT_TRUE(stored.has_value() && stored->has_value());
    EXPECT_EQ(**stored, first.toUtf8());
}

namespace {
class TanvexUtilsFaultTest : public TanvexUtilsTest,
                             public ::testing::WithParamInterface<tanvex::common::utils::testing::WriteFault> {};
} // namespace

// A device id that could not be stored was dropped without a word: every start makes a new one.
TEST_P(TanvexUtilsFaultTest, AnIdThatCannotBeStoredIsStillGivenAndTheFailureIsLogged)
{
    QTemporaryDir dir;
    // The fault covers only the `Library` folder, which is where the keychain file is placed
    // below.
    tanvex::common::utils::testing::FaultyFolder faulty(GetParam(), dir.filePath(QStringLiteral("Library")));
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    // Has to exist before the load, since the failure is logged while the id is being stored.
    const tanvex::tests::LoggedMessages logged;
    faulty.begin(0);
    const QString id =
        loaded(std::make_shared<FileKeychain>(dir.filePath(QStringLiteral("Library/keychain"))))->deviceId();
    faulty.end();
    EXPECT_EQ(id.size(), 32);
    const QStringList lines = logged.containing(QStringLiteral("Cannot store the device id"));
    ASSERT_EQ(lines.size(), 1) << logged.all().join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("Cannot write the keychain file")))
        << lines.front().toStdString();
    EXPECT_FALSE(lines.front().contains(id)) << "the id stays out of the log";
}

INSTANTIATE_TEST_SUITE_P(Faults, TanvexUtilsFaultTest,
                         ::testing::ValuesIn(tanvex::common::utils::testing::kWriteFaults),
                         [](const auto& info) { return tanvex::common::utils::testing::nameOf(info.param); });

TEST_F(TanvexUtilsTest, AStoredUuidReadsBackLowerCasedWithoutHyphens)
{
    auto keychain = std::make_shared<InMemoryKeychain>();
    ASSERT_TRUE(now(keychain->write(kService, kAccount, "550E8400-E29B-41D4-A716-446655440000")).has_value());
    // The 36 characters lose their four hyphens and become the same 32-digit form that a new id
    // has.
    EXPECT_EQ(loaded(keychain)->deviceId(), QStringLiteral("550e8400e29b41d4a716446655440000"));
    // The stored item is left as it was.
    EXPECT_EQ(**now(keychain->read(kService, kAccount)), QByteArray("550E8400-E29B-41D4-A716-446655440000"));
}

TEST_F(TanvexUtilsTest, AStoredValueThatIsNotUtf8CountsAsMissing)
{
    auto keychain = std::make_shared<InMemoryKeychain>();
    // These bytes cannot occur in UTF-8. The length is given explicitly, and the load is expected
    // to make a fresh id instead of passing on a damaged text.
    ASSERT_TRUE(now(keychain->write(kService, kAccount, QByteArray("\xff\xfe\xfd", 3))).has_value());
    const QString id = loaded(keychain)->deviceId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());
}

// The id is read once: later changes of the keychain item are not seen, and asking before the
// load is a fault of the caller, not a wait.
TEST_F(TanvexUtilsTest, TheIdIsReadOnceAndAskingBeforeTheLoadFails)
{
    auto keychain = std::make_shared<InMemoryKeychain>();
    ASSERT_TRUE(now(keychain->write(kService, kAccount, "first")).has_value());
    // Built directly instead of through loaded(), so loadDeviceId() has not run for this object
    // even though the keychain already holds an item.
    TanvexUtils unloaded(keychain, nullptr);
    EXPECT_THROW((void)unloaded.deviceId(), std::logic_error);
    const auto utils = loaded(keychain);
    ASSERT_TRUE(now(keychain->write(kService, kAccount, "second")).has_value());
    // The value is not a UUID, yet it comes back as it is: it has no capitals to lower and no
    // hyphens to drop.
    EXPECT_EQ(utils->deviceId(), QStringLiteral("first"));
}

TEST_F(TanvexUtilsTest, FormatsTemplatesAndGunzips)
{
    TanvexUtils utils(std::make_shared<InMemoryKeychain>(), nullptr);
    // Plain `%@` takes the arguments in order. `%2$@` picks by position counted from 1, so {a, b}
    // gives "b a", and `%%` becomes a single percent sign.
    EXPECT_EQ(utils.format(QStringLiteral("%@ and %@"), {QStringLiteral("one"), QStringLiteral("two")}),
              QStringLiteral("one and two"));
    EXPECT_EQ(utils.format(QStringLiteral("%2$@ %1$@ 100%%"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("b a 100%"));
    // Specifiers other than these are kept as text and take no argument, so "x" does not appear in
    // the result.
    EXPECT_EQ(utils.format(QStringLiteral("%d %n"), {QStringLiteral("x")}), QStringLiteral("%d %n"));
    // Input that is not gzip gives an empty optional, which keeps a failure distinct from data
    // that unpacks to nothing.
    EXPECT_FALSE(utils.gunzip(QByteArray("\x13\x37not gzip at all", 17)).has_value());
    const QByteArray gz = QByteArray::fromBase64("H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==");
    EXPECT_EQ(utils.gunzip(gz), QByteArray("hello"));
}
