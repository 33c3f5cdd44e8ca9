/*
 * Tests the loading, lookup and failure behaviour of the common text resolver, and the input
 * checks of its cipher. The fixture supplies a counting formatter and a scope whose handler
 * records load errors. Tests start a resolver in that scope and pump events until the load has
 * ended one way or the other. Waits that are expected never to finish run under a virtual clock.
 */
#include "TextFakes.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppString.h"
#include "common/presentation/text/CommonTextResolver.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using namespace tanvex::common::presentation::tests;

namespace {

class CommonTextResolverTest : public ::testing::Test {
protected:
    // Runs the loading (off the main thread) to its end.
    void waitForLoad(const CommonTextResolver& r)
    {
        // Success shows as a raised revision and failure as a handler call. Watching both ends the
        // wait early when a load fails, so tests that need the texts check `failures` afterwards.
        ASSERT_TRUE(processEventsUntil([&]() { return r.revision().value() > 0 || failures > 0; }));
    }
    std::shared_ptr<CountingAppUtils> utils = std::make_shared<CountingAppUtils>();
    int failures = 0;
    QString failure;
    // Declared after the counters its handler writes to, so it is destroyed before them.
    CoroutineScope scope = CoroutineScope::create(true, [this](std::exception_ptr e) {
        ++failures;
        failure = errorFromException(e).message;
    });
    ~CommonTextResolverTest() override { scope.cancel(); }
};

TEST_F(CommonTextResolverTest, TheBundledTextsHaveEveryKeyInEnglishAndChinese)
{
    CommonTextResolver resolver(std::make_shared<AesCbcTextCipher>(), utils, {}, scope);
    waitForLoad(resolver);
    ASSERT_EQ(failures, 0) << failure.toStdString();
    for (const auto& [entry, english] : testStrings()) {
        const QString k = key(entry);
        auto en = resolver.resolve(k, QStringLiteral("en"), {});
        ASSERT_TRUE(en) << k.toStdString();
        // Texts with a '%' hold placeholders, which formatting without arguments may alter, so
        // just their presence is checked here.
        if (!english.contains(QLatin1Char('%'))) {
            EXPECT_EQ(*en, english) << k.toStdString();
        }
        auto zh = resolver.resolve(k, QStringLiteral("zh"), {});
        ASSERT_TRUE(zh);
        // resolve() falls back to "en", so success alone would not prove a Chinese text; it has to
        // differ from the English one.
        EXPECT_NE(*zh, *en) << k.toStdString() << " has no Chinese text";
    }
    EXPECT_EQ(resolver.get(QStringLiteral("auth_confirm_code_email_title"), QStringLiteral("en"),
                           {QStringLiteral("a@b.c")}),
              QStringLiteral("We sent the code to a@b.c"));
    EXPECT_EQ(resolver.get(QStringLiteral("auth_confirm_code_email_title"), QStringLiteral("zh"),
                           {QStringLiteral("a@b.c")}),
              QStringLiteral("验证码已发送至 a@b.c"));
}

TEST_F(CommonTextResolverTest, MissingKeysFailInResolveAndAreEmptyInGetAndEveryTextIsFormatted)
{
    CommonTextResolver resolver(std::make_shared<AesCbcTextCipher>(), utils, {}, scope);
    // before the bundle arrives
    EXPECT_EQ(resolver.get(QStringLiteral("success"), QStringLiteral("en"), {}), QString());
    // No events have been pumped yet, so the load's result has not been published.
    EXPECT_FALSE(resolver.resolve(QStringLiteral("success"), QStringLiteral("en"), {}));
    waitForLoad(resolver);
    auto missing = resolver.resolve(QStringLiteral("nope"), QStringLiteral("en"), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::InvalidArgument);
    EXPECT_EQ(missing.error().message,
              QStringLiteral("Text bundle with id 'nope' not found in text resolver with id 'common'"));
    EXPECT_EQ(resolver.get(QStringLiteral("nope"), QStringLiteral("en"), {}), QString());
    // The count is taken right before the call, because the get() calls above went through the
    // formatter too.
    const int before = utils->formats;
    EXPECT_EQ(*resolver.resolve(QStringLiteral("success"), QStringLiteral("fr"), {}),
              QStringLiteral("Success!")); // "en" fallback
    EXPECT_EQ(utils->formats, before + 1); // formatted even without arguments
}

TEST_F(CommonTextResolverTest, ABundleThatCannotBeLoadedStaysEmptyAndTheSetUpNeverEnds)
{
    QTemporaryDir dir;
    QFile key(dir.filePath(QStringLiteral("oki")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // 32 bytes is a valid AES key length, so the load gets past the size check and fails in the
    // deciphering itself, as the message check below confirms.
    key.write(QByteArray(32, 'x')); // the wrong key
    key.close();
    TextBundleFiles files;
    // The ciphertext path keeps its default, so the key is the one thing that is wrong.
    files.keyPath = key.fileName();
    CommonTextResolver resolver(std::make_shared<AesCbcTextCipher>(), utils, files, scope);
    ASSERT_TRUE(processEventsUntil([&]() { return failures > 0; }));
    EXPECT_TRUE(failure.contains(QStringLiteral("deciphered"))) << failure.toStdString();
    EXPECT_EQ(resolver.get(QStringLiteral("success"), QStringLiteral("en"), {}), QString());
    // The virtual clock starts after the real background load has ended; the 60 seconds then pass
    // without real waiting.
    ScopedVirtualClock clock;
    auto finished = runTest(*clock, withTimeout(60'000, resolver.awaitInitialSetup()));
    EXPECT_FALSE(finished);
}

TEST_F(CommonTextResolverTest, AnEmptyBundleCountsAsNotLoaded)
{
    // An empty JSON object, enciphered with a key of our own.
    QTemporaryDir dir;
    const QString script = QString::fromLocal8Bit(qgetenv("TANVEX_SOURCE_DIR")) +
                           QStringLiteral("/common/presentation/text/bundle/make_text_bundle.py");
    QFile texts(dir.filePath(QStringLiteral("empty.json")));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    texts.write("{}");
    texts.close();
    const QString python = QString::fromLocal8Bit(qgetenv("TANVEX_PYTHON"));
    if (python.isEmpty()) {
        // The script needs an interpreter from the environment; without one the test is skipped,
        // not failed.
        GTEST_SKIP() << "TANVEX_PYTHON is not set";
    }
    // The script is expected to leave the files "doki" and "oki" in the folder, which the next
    // line points to.
    ASSERT_EQ(QProcess::execute(python, {script, texts.fileName(), dir.path()}), 0);
    TextBundleFiles files{dir.filePath(QStringLiteral("doki")), dir.filePath(QStringLiteral("oki"))};
    // Loading directly first shows that an empty table is a success for loadBundle().
    auto bundle = CommonTextResolver::loadBundle(AesCbcTextCipher(), files);
    ASSERT_TRUE(bundle) << bundle.error().message.toStdString();
    EXPECT_TRUE(bundle->isEmpty());
    CommonTextResolver resolver(std::make_shared<AesCbcTextCipher>(), utils, files, scope);
    // The load succeeds and raises the revision, so this wait ends, while awaitInitialSetup() goes
    // on waiting for a bundle with entries.
    waitForLoad(resolver);
    ScopedVirtualClock clock;
    EXPECT_FALSE(runTest(*clock, withTimeout(1000, resolver.awaitInitialSetup())));
}

TEST(AesCbcTextCipherTest, RejectsKeysAndDataThatAreNotAes)
{
    AesCbcTextCipher cipher;
    // First a key of 7 bytes, which fits no AES variant, then data of 20 bytes, below the minimum
    // of 32.
    EXPECT_FALSE(cipher.decipher(QByteArray(48, 'a'), QByteArray(7, 'k')));
    EXPECT_FALSE(cipher.decipher(QByteArray(20, 'a'), QByteArray(32, 'k')));
    // These sizes are both valid (a vector plus two blocks, and a 32-byte key), so the error comes
    // from OpenSSL's padding check.
    EXPECT_EQ(cipher.decipher(QByteArray(48, 'a'), QByteArray(32, 'k')).error().kind, ErrorKind::Crypto);
}

} // namespace
