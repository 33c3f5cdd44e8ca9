/*
 * Runs the resolver against the packaged bundle and against bundles built on the spot: the fixture
 * writes two JSON texts, a Python script turns them into a key file and a table file, and a
 * resolver loads these asynchronously in the fixture's scope. A load that works raises the
 * resolver's revision, one that fails reaches the scope's exception handler, and the tests process
 * events until one of the two shows. TANVEX_PYTHON and TANVEX_SOURCE_DIR must be set in the
 * environment. Two further tests need no resolver instance: one reads Chinese source texts, one
 * checks the Base64 decoder.
 */
#include "app/resources/TestStrings.h"
#include "app/texts/CommonXplTextResolver.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/text/tests/TextFakes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace tanvex;
using namespace tanvex::app;
using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// ASSERT_TRUE returns from this function only, so after a failed open the caller carries on with
// the failure recorded.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A file that cannot be opened gives the same empty result as an empty file; callers that care
// must test for it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CommonXplTextResolverTest : public ::testing::Test {
protected:
    // Builds a bundle with the build's own script from two JSON texts.
    XplTextBundleFiles makeBundle(const QByteArray& english, const QByteArray& chinese, const QString& sub = "b")
    {
        // The sub name keeps inputs and output apart, so one test can hold several bundles in the
        // same temporary directory.
        const QString folder = dir.filePath(sub);
        writeFile(dir.filePath(sub + "-en.json"), english);
        writeFile(dir.filePath(sub + "-zh.json"), chinese);
        // Blocks until the script has ended, so both files are in place when the paths are
        // returned. A script that cannot be started gives a negative code and fails the check
        // below.
        const int rc = QProcess::execute(env("TANVEX_PYTHON"),
                                         {env("TANVEX_SOURCE_DIR") + "/app/texts/make_xpl_text_bundle.py",
                                          dir.filePath(sub + "-en.json"), dir.filePath(sub + "-zh.json"), folder});
        EXPECT_EQ(rc, 0);
        return {folder + "/pscidsal", folder + "/lasdicsp"};
    }
    // Called without files, the resolver gets default paths, which the first test expects to lead
    // to the packaged bundle.
    std::unique_ptr<CommonXplTextResolver> make(XplTextBundleFiles files = {})
    {
        return std::make_unique<CommonXplTextResolver>(std::make_shared<AesCbcTextCipher>(), utils, std::move(files),
                                                       scope);
    }
    void waitForLoad(const CommonXplTextResolver& r)
    {
        // Revision 0 means that no table has arrived yet. The load completes through the event
        // loop, so a plain sleep here would not do.
        ASSERT_TRUE(processEventsUntil([&]() { return r.revision().value() > 0; }));
    }

    QTemporaryDir dir;
    std::shared_ptr<tests::CountingAppUtils> utils = std::make_shared<tests::CountingAppUtils>();
    int failures = 0;
    QString failure;
    // The handler writes to failures and failure. Both are declared before the scope, so they are
    // initialised earlier and destroyed later than it.
    CoroutineScope scope = CoroutineScope::create(true, [this](std::exception_ptr e) {
        ++failures;
        failure = errorFromException(e).message;
    });
    ~CommonXplTextResolverTest() override { scope.cancel(); }
};

TEST_F(CommonXplTextResolverTest, ThePackagedBundleHoldsEveryKeyInEnglishAndChinese)
{
    for (const QString& name : {QStringLiteral("pscidsal"), QStringLiteral("lasdicsp")}) {
        const QByteArray content = readAll(":/com.tanvex.xpl/files/" + name);
        ASSERT_FALSE(content.isEmpty()) << name.toStdString();
        // decodeBase64 refuses line breaks, so a newline at the end of either file would make the
        // whole bundle fail to load.
        EXPECT_FALSE(content.endsWith('\n'));
    }
    auto resolver = make();
    waitForLoad(*resolver);
    ASSERT_EQ(failures, 0) << failure.toStdString();
    EXPECT_EQ(resolver->table().size(), kAppStringCount);
    for (const auto& [entry, english] : testStrings()) {
        const QString k(key(entry));
        auto en = resolver->resolve(k, "en", {});
        ASSERT_TRUE(en) << k.toStdString();
        // resolve formats what it finds, turning a stored "%%" into "%", so texts with a percent
        // sign cannot be compared with their source directly.
        if (!english.contains('%')) {
            EXPECT_EQ(*en, english);
        }
        ASSERT_TRUE(resolver->table().at(k).contains("zh")) << k.toStdString();
    }
    ScopedVirtualClock clock;
    // Waiting after the load must return as well. The timeout runs on the virtual clock and costs
    // no real time.
    EXPECT_TRUE(runTest(*clock, withTimeout(1000, resolver->awaitInitialSetup())));
}

TEST_F(CommonXplTextResolverTest, LooksUpFormatsAndFallsBackToEnglish)
{
    // "only_en" has no Chinese text on purpose, to drive the fallback below.
    auto files = makeBundle(R"({"pct": "100%% sure", "two": "%s and %s", "only_en": "English"})",
                            R"({"pct": "百分之百 %%", "two": "%s 和 %s"})");
    auto resolver = make(files);
    // Before the table has loaded: "" from get, and resolve names the empty table.
    EXPECT_EQ(resolver->get("pct", "en", {}), QString());
    EXPECT_EQ(resolver->resolve("pct", "en", {}).error().message,
              "Text bundle with id 'pct' not found in text resolver with id 'common_xpl'\ntuples: {}");
    waitForLoad(*resolver);
    ASSERT_EQ(failures, 0) << failure.toStdString();

    // The counter is compared with its value just before the call, because utils is shared and may
    // have counted other work.
    const int before = utils->formats;
    EXPECT_EQ(*resolver->resolve("pct", "en", {}), "100% sure");
    EXPECT_EQ(utils->formats, before + 1); // formatted without arguments too
    EXPECT_EQ(resolver->get("pct", "zh", {}), "百分之百 %");
    EXPECT_EQ(resolver->get("two", "en", {"a", "b"}), "a and b");
    EXPECT_EQ(*resolver->resolve("two", "zh", {"a", "b"}), "a 和 b");
    EXPECT_EQ(resolver->get("only_en", "zh", {}), "English");
    // The fallback covers a language the table does not know at all, as well as one missing from a
    // single entry.
    EXPECT_EQ(resolver->get("only_en", "fr", {}), "English");
    EXPECT_EQ(resolver->get("nope", "en", {}), QString());

    auto missing = resolver->resolve("nope", "en", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::InvalidArgument);
    // The message prints the raw table, with "%%" still doubled, and orders keys and languages
    // alphabetically; the test depends on that order.
    EXPECT_EQ(missing.error().message,
              "Text bundle with id 'nope' not found in text resolver with id 'common_xpl'\n"
              "tuples: {only_en={en=English}, pct={en=100%% sure, zh=百分之百 %%}, two={en=%s and %s, zh=%s 和 %s}}");
}

// One way to spoil a bundle and a piece of the message it must cause. The second bundle is there
// for the case that swaps keys; the other cases ignore it.
struct BrokenBundle {
    const char* name;
    // Changes a good bundle's files (key, table) in place.
    std::function<void(const XplTextBundleFiles& good, const XplTextBundleFiles& other)> damage;
    const char* errorPart;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BrokenBundle& b, std::ostream* os)
{
    *os << b.name;
}

class BrokenBundleTest : public CommonXplTextResolverTest, public ::testing::WithParamInterface<BrokenBundle> {};

TEST_P(BrokenBundleTest, EndsTheSetUpWaitWithAReportedError)
{
    const auto good = makeBundle(R"({"a": "A"})", "{}", "good");
    // Same texts as the first bundle, but the wrong-key case counts on the script giving this one
    // a different key.
    const auto other = makeBundle(R"({"a": "A"})", "{}", "other");
    // The damage comes before the resolver is made, since that starts loading by itself and could
    // otherwise read the good files.
    GetParam().damage(good, other);
    auto resolver = make(good);
    ASSERT_TRUE(processEventsUntil([&]() { return failures > 0; }));
    ScopedVirtualClock clock;
    // Lookups never hang: the set-up wait has ended although nothing loaded.
    ASSERT_TRUE(runTest(*clock, withTimeout(1, resolver->awaitInitialSetup())));
    EXPECT_TRUE(failure.contains(GetParam().errorPart)) << failure.toStdString();
    ASSERT_TRUE(resolver->loadError());
    // The error kept for later callers carries the same message as the one reported to the scope's
    // handler.
    EXPECT_EQ(resolver->loadError()->message, failure);
    EXPECT_EQ(resolver->get("a", "en", {}), QString());
    EXPECT_TRUE(resolver->resolve("a", "en", {}).error().message.endsWith("tuples: {}"));
}

// The cases fail at successive stages: reading, Base64 decoding, key length, block size,
// deciphering and content. Later ones must pass the earlier checks, which is why the 20-byte key
// and the 40-byte table are themselves valid Base64. The table's 40 bytes are two blocks of 16
// with 8 left over.
INSTANTIATE_TEST_SUITE_P(
    Damages, BrokenBundleTest,
    ::testing::Values(
        BrokenBundle{"MissingKeyFile", [](const auto& g, const auto&) { QFile::remove(g.keyPath); }, "Cannot read"},
        BrokenBundle{"KeyWithLineBreak",
                     [](const auto& g, const auto&) { writeFile(g.keyPath, readAll(g.keyPath) + "\n"); },
                     "key is not valid Base64"},
        BrokenBundle{"TableWithLineBreak",
                     [](const auto& g, const auto&) { writeFile(g.tablePath, readAll(g.tablePath) + "\n"); },
                     "table is not valid Base64"},
        BrokenBundle{"TableWithoutPadding",
                     [](const auto& g, const auto&) {
                         writeFile(g.tablePath, QByteArray("AAAAAAAAAAAAAAAAAAAAAA")); // 16 bytes, "==" left out
                     },
                     "table is not valid Base64"},
        BrokenBundle{"ShortKey",
                     [](const auto& g, const auto&) { writeFile(g.keyPath, QByteArray(20, 'k').toBase64()); },
                     "AES needs 16, 24 or 32"},
        BrokenBundle{"TableNotInBlocks",
                     [](const auto& g, const auto&) { writeFile(g.tablePath, QByteArray(40, 'c').toBase64()); },
                     "multiple of 16"},
        BrokenBundle{"WrongKey", [](const auto& g, const auto& o) { writeFile(g.keyPath, readAll(o.keyPath)); },
                     "deciphered"},
        BrokenBundle{"EmptyTable",
                     [](const auto& g, const auto&) {
                         // an enciphered "{}" in place of the table
                         QTemporaryDir d;
                         writeFile(d.filePath("en.json"), "{}");
                         writeFile(d.filePath("zh.json"), "{}");
                         ASSERT_EQ(QProcess::execute(env("TANVEX_PYTHON"),
                                                     {env("TANVEX_SOURCE_DIR") + "/app/texts/make_xpl_text_bundle.py",
                                                      d.filePath("en.json"), d.filePath("zh.json"), d.path()}),
                                   0);
                         // Key and table are replaced together, since the new table deciphers only
                         // with the key it was made with. They are copied before d goes out of
                         // scope and deletes its folder.
                         writeFile(g.keyPath, readAll(d.filePath("pscidsal")));
                         writeFile(g.tablePath, readAll(d.filePath("lasdicsp")));
                     },
                     "holds no texts"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Chinese texts the program shows, wherever they are kept (the window's, the shared ones, the
// support questionnaire's), address the user in one form: the polite 您, never 你.
TEST(ChineseTextsTest, AddressTheUserInOneForm)
{
    // Every Chinese text of a file: the values of a flat table of them, or the "zh" members of
    // the objects of a document of texts in several languages.
    std::function<void(const QJsonValue&, bool, const QString&, QStringList&)> collect =
        [&](const QJsonValue& value, bool chinese, const QString& at, QStringList& texts) {
            // Strings count only when the flag is set, and once set by a "zh" member it holds for
            // everything below. From {"a": {"en": "Hi", "zh": "您好"}} comes the single entry
            // "/a/zh: 您好"; the path tells where a reported text sits.
            if (value.isString() && chinese) {
                texts << at + QStringLiteral(": ") + value.toString();
            } else if (value.isObject()) {
                const QJsonObject object = value.toObject();
                for (auto it = object.begin(); it != object.end(); ++it) {
                    collect(it.value(), chinese || it.key() == u"zh", at + u'/' + it.key(), texts);
                }
            } else if (value.isArray()) {
                const QJsonArray array = value.toArray();
                for (qsizetype i = 0; i < array.size(); ++i) {
                    collect(array[i], chinese, at + u'/' + QString::number(i), texts);
                }
            }
        };
    // The second value marks a flat table, whose strings all count as Chinese from the root on.
    for (const auto& [file, flat] :
         {std::pair{"app/resources/texts/zh.json", true},
          std::pair{"common/presentation/text/bundle/common_texts.json", false},
          std::pair{"common/features/questionnaire/resources/support_questionnaire.json", false}}) {
        SCOPED_TRACE(file);
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(readAll(env("TANVEX_SOURCE_DIR") + u'/' + QLatin1String(file)), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        QStringList texts;
        collect(document.object(), flat, QString(), texts);
        EXPECT_FALSE(texts.isEmpty());
        // Guards against a hollow pass: texts that never address the user would also contain no 你.
        EXPECT_FALSE(texts.filter(QStringLiteral("您")).isEmpty()) << "no text addresses the user";
        const QStringList familiar = texts.filter(QStringLiteral("你"));
        EXPECT_TRUE(familiar.isEmpty()) << "texts that say 你 where the rest say 您:\n"
                                        << familiar.join(u'\n').toStdString();
    }
}

TEST(XplBase64Test, AcceptsOnlyPaddedStandardBase64)
{
    EXPECT_EQ(*CommonXplTextResolver::decodeBase64("YWI=", "x"), QByteArray("ab"));
    EXPECT_EQ(*CommonXplTextResolver::decodeBase64("YWJj", "x"), QByteArray("abc"));
    // In turn: missing padding, a space inside, a line break at the end, the URL alphabet, padding
    // in the middle, and nothing at all. Qt's default decoding skips invalid characters instead of
    // reporting them, so strictness has to be asked for.
    for (const QByteArray& bad : {QByteArray("YWI"), QByteArray("YW I="), QByteArray("YWI=\n"), QByteArray("YW-_"),
                                  QByteArray("Y=I="), QByteArray()}) {
        EXPECT_FALSE(CommonXplTextResolver::decodeBase64(bad, "x")) << bad.toStdString();
    }
}

} // namespace
