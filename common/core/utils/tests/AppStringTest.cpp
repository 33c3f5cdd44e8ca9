/*
 * Holds the catalogue of app texts to a fixed size and order, checks that its keys are distinct
 * and that the English test table has a text for each entry, and pins the few keys and texts
 * spelled out here.
 */
#include "common/core/utils/AppString.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tanvex::common;

namespace {

TEST(AppStringTest, EightySevenUniqueKeysEachWithAnEnglishText)
{
    const auto& all = allAppStrings();
    // Ends the test on a wrong size, so front() and back() below are not called on an empty list.
    ASSERT_EQ(all.size(), 87u);
    QSet<QString> keys;
    for (AppString entry : all) {
        keys.insert(key(entry));
        const QString english = testStrings().at(entry);
        EXPECT_FALSE(english.isEmpty()) << key(entry).toStdString();
        EXPECT_LE(english.count(QStringLiteral("%s")), 1) << key(entry).toStdString();
    }
    // The set drops repeats, so two entries sharing one key would leave 86 here while the list
    // still counts 87.
    EXPECT_EQ(keys.size(), 87);
    EXPECT_EQ(key(all.front()), QStringLiteral("error_cant_fetch_support_chats"));
    EXPECT_EQ(key(all.back()), QStringLiteral("invalid_or_expired_token"));
    EXPECT_EQ(key(AppString::logout_error), QStringLiteral("logout_error"));
}

TEST(AppStringTest, TextResourcesResolveThroughTheCommonResolver)
{
    EXPECT_EQ(textResource(AppString::logout_error), text::TextData(text::TextResource{"logout_error", "common"}));
    // A key built from parts names the same text as the entry.
    const QString built = QStringLiteral("auth_") + "confirm_code" + "_" + "email" + "_title";
    EXPECT_EQ(text::textResource(built), textResource(AppString::auth_confirm_code_email_title));
}

TEST(AppStringTest, TemplatesAndFiles)
{
    EXPECT_EQ(testStrings().at(AppString::auth_confirm_code_phone_title), QStringLiteral("We sent the code to %s"));
    EXPECT_EQ(testStrings().at(AppString::auth_confirm_code_email_title), QStringLiteral("We sent the code to %s"));
    EXPECT_EQ(testStrings().at(AppString::password_short),
              QStringLiteral("Password must be at least 6 characters long!"));
    EXPECT_EQ(key(AppFiles::support_questionnaire), QStringLiteral("support_questionnaire"));
}

} // namespace
