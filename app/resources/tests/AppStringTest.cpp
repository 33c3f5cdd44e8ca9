/*
 * Checks the keys of AppString, the functions that build such keys from parts, and the English
 * text table. The key tests work on kAllAppStrings, which also supplies the set that built keys
 * are looked up in. The text tests read testStrings(): first that it covers the entries, then that
 * chosen texts kept their exact characters, and last which placeholders the texts use.
 * Parameterized tests take their names from the keys, so a failing test names the entry it is
 * about.
 */
#include "app/resources/AppString.h"
#include "app/resources/TestStrings.h"
#include "app/resources/tests/TextFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <ostream>

namespace tanvex::app {
namespace {

namespace keys = app_string_keys;

// Equal keys collapse into one element, so the size of the set tells how many distinct keys there
// are.
QSet<QString> allKeys()
{
    QSet<QString> result;
    for (AppString entry : kAllAppStrings) {
        result.insert(QString(key(entry)));
    }
    return result;
}

TEST(AppStringTest, KeysAreDistinctAndWellFormed)
{
    // One lower-case letter and then 3 to 39 lower-case letters, digits or underscores, so a key
    // is 4 to 40 characters long. For example "faq_title_20" passes, while "FAQ_title" or
    // "20_title" fails on its first character.
    static const QRegularExpression shape(QStringLiteral("^[a-z][a-z0-9_]{3,39}$"));
    for (AppString entry : kAllAppStrings) {
        EXPECT_TRUE(shape.match(QString(key(entry))).hasMatch()) << key(entry).data();
    }
    // Two entries sharing a key would make this number smaller, so it fails on duplicates as well
    // as when entries are added or removed. Update it together with the enum.
    EXPECT_EQ(allKeys().size(), 360);
    EXPECT_EQ(key(AppString::app_name), QLatin1StringView("app_name"));
    EXPECT_EQ(key(AppString::faq_title_20), QLatin1StringView("faq_title_20"));
}

// A key built at run time by a function of app_string_keys, next to the entry it has to name. Such
// keys are put together from strings and numbers, so the compiler can't notice when an entry is
// renamed; these rows do.
struct FormedKey {
    QString formed;
    AppString entry;

    friend void PrintTo(const FormedKey& row, std::ostream* os) { *os << row.formed.toStdString(); }
};

class FormedKeyTest : public ::testing::TestWithParam<FormedKey> {};

TEST_P(FormedKeyTest, NamesTheEntry)
{
    EXPECT_EQ(GetParam().formed, key(GetParam().entry));
    // The first check compares with the entry's own key; this one also requires that the key
    // belongs to an entry listed in kAllAppStrings.
    EXPECT_TRUE(allKeys().contains(GetParam().formed));
}

// Returns 22 rows written out here and two more for each of the 11 FAQ numbers, 22 + 2 * 11 = 44.
// The numbers have gaps, so they are listed instead of counted up in a loop.
std::vector<FormedKey> formedKeys()
{
    std::vector<FormedKey> rows = {
        {keys::buttonStatus(u"disconnected"), AppString::button_status_disconnected},
        {keys::buttonStatus(u"connecting"), AppString::button_status_connecting},
        {keys::buttonStatus(u"connected"), AppString::button_status_connected},
        {keys::buttonStatus(u"invalid"), AppString::button_status_invalid},
        {keys::menu(u"home"), AppString::menu_home},
        {keys::menu(u"account"), AppString::menu_account},
        {keys::menu(u"sign_in"), AppString::menu_sign_in},
        {keys::menu(u"share"), AppString::menu_share},
        {keys::menu(u"other_platforms"), AppString::menu_other_platforms},
        {keys::menu(u"faq"), AppString::menu_faq},
        {keys::accountChangeAccount(u"en"), AppString::account_change_account_en},
        {keys::accountChangeAccount(u"zh"), AppString::account_change_account_zh},
        {keys::accountShortLocale(u"en"), AppString::account_short_locale_en},
        {keys::accountShortLocale(u"zh"), AppString::account_short_locale_zh},
        {keys::restoreSuccessDescription(u"email"), AppString::restore_email_success_description},
        {keys::restoreSuccessDescription(u"phone"), AppString::restore_phone_success_description},
        {keys::shareInstructions(u"share_one_click"), AppString::share_instructions_share_one_click},
        {keys::shareInstructions(u"link_copied"), AppString::share_instructions_link_copied},
        {keys::shareInstructions(u"copy_link"), AppString::share_instructions_copy_link},
        {keys::faqMainOption(4), AppString::faq_main_option_4},
        {keys::faqMainOption(11), AppString::faq_main_option_11},
        {keys::faqSecondaryOption(11), AppString::faq_secondary_option_11},
    };
    // The FAQ items whose title and description keys are formed from their numbers.
    const std::pair<int, std::pair<AppString, AppString>> faq[] = {
        {4, {AppString::faq_title_4, AppString::faq_description_4}},
        {6, {AppString::faq_title_6, AppString::faq_description_6}},
        {7, {AppString::faq_title_7, AppString::faq_description_7}},
        {11, {AppString::faq_title_11, AppString::faq_description_11}},
        {12, {AppString::faq_title_12, AppString::faq_description_12}},
        {13, {AppString::faq_title_13, AppString::faq_description_13}},
        {16, {AppString::faq_title_16, AppString::faq_description_16}},
        {17, {AppString::faq_title_17, AppString::faq_description_17}},
        {18, {AppString::faq_title_18, AppString::faq_description_18}},
        {19, {AppString::faq_title_19, AppString::faq_description_19}},
        {20, {AppString::faq_title_20, AppString::faq_description_20}},
    };
    // Number 4, for example, adds the row of faqTitle(4) with faq_title_4 and the row of
    // faqDescription(4) with faq_description_4.
    for (const auto& [number, entries] : faq) {
        rows.push_back({keys::faqTitle(number), entries.first});
        rows.push_back({keys::faqDescription(number), entries.second});
    }
    return rows;
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores.
// The keys meet this as long as no row is repeated in formedKeys().
INSTANTIATE_TEST_SUITE_P(Families, FormedKeyTest, ::testing::ValuesIn(formedKeys()),
                         [](const auto& info) { return info.param.formed.toStdString(); });

TEST(AppStringTest, FamiliesFormFortyFourKeys)
{
    // Guards against rows being dropped unnoticed: a missing row would only mean one test fewer,
    // not a failure.
    EXPECT_EQ(formedKeys().size(), 44u);
}

// No entry is left without an English text; what the texts say is checked against their
// literal wording below.
TEST(TestStringsTest, EveryEntryHasAnEnglishText)
{
    const auto& table = testStrings();
    // Equal sizes together with the lookups below mean that the table has no entry beyond those of
    // kAllAppStrings, given that the list has no repeats.
    ASSERT_EQ(table.size(), kAppStringCount);
    for (AppString entry : kAllAppStrings) {
        const auto found = table.find(entry);
        // Has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(found, table.end()) << key(entry).data();
        EXPECT_FALSE(found->second.isEmpty()) << key(entry).data();
    }
}

// An entry and its full expected text as UTF-16. The text is a null-terminated literal, so it
// can't contain a null character itself.
struct Verbatim {
    AppString entry;
    const char16_t* text;

    friend void PrintTo(const Verbatim& row, std::ostream* os) { *os << key(row.entry).data(); }
};

class VerbatimTextTest : public ::testing::TestWithParam<Verbatim> {};

TEST_P(VerbatimTextTest, KeepsEveryCharacter)
{
    // at() throws std::out_of_range for an entry without a text, which GoogleTest reports as a
    // failure of this one test.
    EXPECT_EQ(testStrings().at(GetParam().entry), QString::fromUtf16(GetParam().text));
}

// The samples cover characters that a conversion from JSON to C++ literals can easily damage: line
// breaks, double quotes, a typographic apostrophe, Chinese characters and percent signs.
// "Connecting..." ends in three dots, while logs_sending ends in the single character U+2026. The
// table holds unformatted texts, so "40%%" keeps both percent signs. Entries with equal texts are
// fine here, because the test names come from the keys.
INSTANTIATE_TEST_SUITE_P(
    Samples, VerbatimTextTest,
    ::testing::Values(Verbatim{AppString::tab_countries, u"Basic"}, Verbatim{AppString::tab_general, u"Basic"},
                      Verbatim{AppString::button_status_connecting, u"Connecting..."},
                      Verbatim{AppString::main_hint_state_loading, u"Connecting..."},
                      Verbatim{AppString::affiliate_rule_3,
                               u"Earn 40%% commission on every new user\u2019s purchase made through your link."},
                      Verbatim{AppString::affiliate_title, u"Promote our VPN\nand enjoy generous commission"},
                      Verbatim{AppString::faq_description_7,
                               u"One account supports up to 5 devices.\n\nSoftware can be used on "
                               u"Windows, Mac, iOS and Android. All platforms can be used "
                               u"simultaneously."},
                      Verbatim{AppString::other_option_warning_title, u"\"Other issues\" selected"},
                      Verbatim{AppString::logs_sending, u"Sending logs\u2026"},
                      Verbatim{AppString::account_change_account_zh, u"\u4e2d\u6587"},
                      Verbatim{AppString::account_short_locale_zh, u"\u4e2d\u6587"},
                      Verbatim{AppString::share_info_description_accents, u"Affiliate Program:,Referral Program:"},
                      Verbatim{AppString::share_step_3_accents, u"%s"}),
    [](const auto& info) { return std::string(key(info.param.entry).data()); });

// Numbered placeholders such as "%1$s" are recognized by placeholders() but not accepted here, and
// neither are its "bad:" results for a malformed one. A text that needs a literal percent sign
// must write it as "%%".
TEST(TestStringsTest, EnglishTextsUseOnlyStringAndPercentPlaceholders)
{
    for (const auto& [entry, text] : testStrings()) {
        for (const QString& placeholder : test_support::placeholders(text)) {
            EXPECT_TRUE(placeholder == u"%s" || placeholder == u"%%")
                << key(entry).data() << ": " << placeholder.toStdString();
        }
    }
}

} // namespace
} // namespace tanvex::app
