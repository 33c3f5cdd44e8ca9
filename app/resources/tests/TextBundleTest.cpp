/*
 * Checks the text files of the languages, and first the reader that the checks depend on. The
 * reader collects what it finds wrong in a list of problems, so the tests look at that list before
 * they trust the texts. The fixture then holds each language file against the keys of AppString
 * and against its own accent texts. The last tests compare the Chinese file with the English one.
 */
#include "app/resources/AppString.h"
#include "app/resources/tests/TextFiles.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace tanvex::app {
namespace {

using test_support::parseTextFile;
using test_support::placeholders;
using test_support::readTextFile;
using test_support::TextFile;

// Sorted, because a translation may put its placeholders in another order. "%s at 40%%" and "40%%
// of %s" give the same list, while a lost or doubled placeholder still shows.
QStringList sortedPlaceholders(const QString& text)
{
    QStringList list = placeholders(text);
    std::sort(list.begin(), list.end());
    return list;
}

TEST(TextFileReaderTest, ReportsWhatParsingWouldHide)
{
    EXPECT_TRUE(parseTextFile(R"({"a": "x", "b": "y"})").problems.isEmpty());
    // JSON parsers commonly keep just one value of a repeated key, so without this report the
    // other text would vanish silently.
    EXPECT_EQ(parseTextFile(R"({"a": "x", "a": "y"})").problems, QStringList{"duplicate key a"});
    EXPECT_EQ(parseTextFile(R"({"a": {"en": "x"}})").problems, QStringList{"not a string: a"});
    // An array at the top level and input that breaks off must be reported too; the wording of
    // these messages is left open.
    EXPECT_FALSE(parseTextFile(R"(["a"])").problems.isEmpty());
    EXPECT_FALSE(parseTextFile(R"({"a": )").problems.isEmpty());
}

TEST(TextFileReaderTest, FindsPlaceholders)
{
    EXPECT_EQ(placeholders(QStringLiteral("%s of %1$s at 40%%")), (QStringList{"%s", "%1$s", "%%"}));
    // An unsupported placeholder is returned with the prefix "bad:" and the characters after its
    // percent sign, here the "d" and a space. A percent sign at the very end has nothing after it
    // and gives "bad:%".
    EXPECT_EQ(placeholders(QStringLiteral("%d and 5%")), (QStringList{"bad:%d ", "bad:%"}));
}

// Each language's bundle file holds a non-empty text for exactly the keys of AppString.
class BundleFileTest : public ::testing::TestWithParam<const char*> {
protected:
    // GoogleTest creates a new fixture for each test, so the file of the language in the parameter
    // is read again every time.
    TextFile file = readTextFile(QString::fromLatin1(GetParam()));
};

TEST_P(BundleFileTest, HasEveryKeyOnceAndNothingElse)
{
    // Stops here on a file that couldn't be read properly, where the checks below would only add a
    // long list of follow-up failures.
    ASSERT_TRUE(file.problems.isEmpty()) << file.problems.join(u'\n').toStdString();
    QSet<QString> expected;
    for (AppString entry : kAllAppStrings) {
        expected.insert(QString(key(entry)));
    }
    QSet<QString> present;
    for (const auto& [k, text] : file.texts) {
        EXPECT_TRUE(expected.contains(k)) << "unknown key " << k.toStdString();
        // A text made only of white space counts as empty.
        EXPECT_FALSE(text.trimmed().isEmpty()) << k.toStdString();
        present.insert(k);
    }
    EXPECT_EQ(file.texts.size(), kAppStringCount);
    // The size check only tells that the number is wrong; this loop names each missing key.
    for (const QString& k : expected - present) {
        ADD_FAILURE() << "missing key " << k.toStdString();
    }
}

// Accent texts hold comma-separated parts of their main text; the screens highlight each part
// where it occurs, so a part that is not in the main text in that language highlights nothing.
TEST_P(BundleFileTest, AccentPartsOccurOnceInTheirMainText)
{
    ASSERT_TRUE(file.problems.isEmpty());
    const QString suffix = QStringLiteral("_accents");
    // Counts the accent texts found, so that the loop can't pass by matching no key at all.
    int pairs = 0;
    for (const auto& [k, accents] : file.texts) {
        if (!k.endsWith(suffix)) {
            continue;
        }
        ++pairs;
        // "share_info_description_accents" without its last 8 characters gives
        // "share_info_description", the key of the main text.
        const QString* main = file.find(k.chopped(suffix.size()));
        ASSERT_NE(main, nullptr) << k.toStdString();
        for (const QString& part : accents.split(u',')) {
            // A doubled comma, or one at the start or end, produces an empty part.
            EXPECT_FALSE(part.isEmpty()) << k.toStdString();
            // Exactly one occurrence, since with two it would be unclear which one is meant. A
            // part can't contain a comma itself, because it would be split there.
            EXPECT_EQ(main->count(part), 1) << k.toStdString() << ": " << part.toStdString();
        }
    }
    EXPECT_EQ(pairs, 9);

    // These accents end in "_accent_1" and "_accent_2", so the loop above skips them. The first
    // one must also occur in settings_reconnect_note, which shares the wording.
    const QString hint = *file.find(QStringLiteral("other_platforms_hint"));
    const QString note = *file.find(QStringLiteral("other_platforms_hint_accent_1"));
    EXPECT_TRUE(hint.contains(note));
    EXPECT_TRUE(hint.contains(*file.find(QStringLiteral("other_platforms_hint_accent_2"))));
    EXPECT_TRUE(file.find(QStringLiteral("settings_reconnect_note"))->contains(note));
}

INSTANTIATE_TEST_SUITE_P(Languages, BundleFileTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ChineseTextsTest, KeepThePlaceholdersOfTheEnglishText)
{
    const TextFile english = readTextFile(QStringLiteral("en"));
    const TextFile chinese = readTextFile(QStringLiteral("zh"));
    ASSERT_TRUE(english.problems.isEmpty());
    ASSERT_TRUE(chinese.problems.isEmpty());
    for (const auto& [k, text] : english.texts) {
        const QString* translated = chinese.find(k);
        ASSERT_NE(translated, nullptr) << k.toStdString();
        // The texts are format strings, so a translation must take the same arguments as the
        // English text.
        EXPECT_EQ(sortedPlaceholders(*translated), sortedPlaceholders(text)) << k.toStdString();
        for (const QString& placeholder : placeholders(*translated)) {
            // Needed as well as the comparison, which would pass if both languages had the same
            // malformed placeholder.
            EXPECT_FALSE(placeholder.startsWith(u"bad:")) << k.toStdString() << ": " << placeholder.toStdString();
        }
    }
}

// A language is named in the same way whichever language is on screen, so these four texts must
// not be translated.
TEST(ChineseTextsTest, LanguageNamesAreTheSameInBothLanguages)
{
    const TextFile english = readTextFile(QStringLiteral("en"));
    const TextFile chinese = readTextFile(QStringLiteral("zh"));
    for (AppString entry : {AppString::account_change_account_en, AppString::account_change_account_zh,
                            AppString::account_short_locale_en, AppString::account_short_locale_zh}) {
        const QString k(key(entry));
        ASSERT_NE(chinese.find(k), nullptr);
        EXPECT_EQ(*chinese.find(k), *english.find(k)) << k.toStdString();
    }
}

} // namespace
} // namespace tanvex::app
