/*
 * Checks the address parser on a table of inputs, then the repository with a real temporary
 * database and a settings file. The repository tests go through seeding, adding, editing and
 * deleting, and read the result back through the same stream the screens use. Each test builds its
 * own objects, so what one stores is not seen by the next.
 */
#include "common/core/cache/database/tests/TempDatabase.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/features/websites/dao/WebsitesDao_Impl.h"
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"
#include "tests/support/CaseText.h"

#include <QRegularExpression>

#include <gmock/gmock.h>

namespace tanvex::common::websites {
namespace {

// One input and what the parser should make of it. The title counts only for accepted inputs,
// since the test returns before comparing it when there is no model.
struct ParseCase {
    const char* name;
    QString input;
    std::optional<QString> url; // none: refused
    QString title;
};

// GoogleTest finds this overload through the argument's namespace and prints the input text when a
// case fails, instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.input, os);
}

class ParseInput : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInput, AcceptsHttpAddressesWithAHostName)
{
    const std::optional<WebsiteModel> model = WebsiteParser().parseInput(GetParam().input);
    // Stops the test on a mismatch, so the dereferences below are reached only when both the model
    // and the expected address exist.
    ASSERT_EQ(model.has_value(), GetParam().url.has_value());
    if (!model) {
        return;
    }
    EXPECT_EQ(model->url, *GetParam().url);
    EXPECT_EQ(model->title, GetParam().title);
    // The id differs on every run, so only its shape is checked: 30 upper-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{30}$")).match(model->id).hasMatch())
        << model->id.toStdString();
}

// The refused rows fail at different steps: ftp and javascript at the scheme, the empty input for
// lack of a host, and the one-label and bad-ending names at the host pattern. The WWW row shows
// that the address is lower-cased while the title keeps the typed case.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ParseInput,
    ::testing::Values(ParseCase{"blank_padded_www", " www.example.com ", "https://www.example.com", "Example"},
                      ParseCase{"two_labels", "example.com", "https://example.com", "Example"},
                      ParseCase{"capital_scheme", "HTTP://news.example.org/a?b=1", "http://news.example.org/a?b=1",
                                "News"},
                      ParseCase{"capital_www_stays", "WWW.example.com", "https://www.example.com", "WWW"},
                      ParseCase{"dotted_quad", "10.0.0.300", "https://10.0.0.300", "10.0.0.300"},
                      ParseCase{"idn_label", "example.xn--p1ai", "https://example.xn--p1ai", "Example"},
                      ParseCase{"ftp", "ftp://a.com", std::nullopt, ""},
                      ParseCase{"javascript", "javascript://a.com/%0aalert(1)", std::nullopt, ""},
                      ParseCase{"one_label", "localhost", std::nullopt, ""},
                      ParseCase{"single_letter_tld", "example.c", std::nullopt, ""},
                      ParseCase{"digit_tld", "example.c0m", std::nullopt, ""},
                      ParseCase{"empty", "", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The address has a query of its own, which shows that its & and = arrive encoded inside
// domain_url and do not become parameters of the icon service.
TEST(WebsiteIcon, SizeFirstThenTheEncodedAddress)
{
    const auto model = WebsiteParser(QUrl(QStringLiteral("https://icons.example/get")))
                           .parseInput(QStringLiteral("example.com/a?b=1&c=2"));
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->iconUrl,
              QStringLiteral(
                  "https://icons.example/get?sz=64&domain_url=https%3A%2F%2Fexample.com%2Fa%3Fb%3D1%26c%3D2"));
}

class WebsitesRepositoryTest : public database::testing::TempDatabase {
protected:
    // Takes only the first list of a new collection, which holds the rows as they are at that
    // moment.
    QStringList ids()
    {
        QStringList out;
        for (const WebsiteModel& m : await(coroutines::first(repository->webSites()))) {
            out.append(m.id);
        }
        return out;
    }

    // Members are initialised in the order they are declared, so dao and settings have to stay
    // above the repository that receives them.
    std::shared_ptr<WebsitesDao> dao = std::make_shared<WebsitesDao_Impl>(*db);
    std::shared_ptr<settings::SettingsStore> settings = std::make_shared<settings::SettingsStoreImpl>(
        std::make_shared<settings::ObservableSettings>(m_dir.filePath(QStringLiteral("settings.ini"))));
    std::shared_ptr<WebSitesRepositoryImpl> repository =
        std::make_shared<WebSitesRepositoryImpl>(dao, std::make_shared<WebsiteParser>(), settings);
};

TEST_F(WebsitesRepositoryTest, FirstLaunchSeedsTheDefaultsOnce)
{
    await(repository->execute());
    // Each default takes its own reading of the clock and readings can be equal, so the order of
    // the list is not part of the check.
    EXPECT_THAT(ids(),
                ::testing::UnorderedElementsAre("facebook", "twitter", "youtube", "google", "instagram", "pornhub"));
    EXPECT_EQ(await(settings->get(WebsitesSeedVersion())), 3);
    for (const WebsiteModel& m : await(coroutines::first(repository->webSites()))) {
        EXPECT_TRUE(m.url.startsWith(QStringLiteral("https://")));
        EXPECT_TRUE(m.title.isEmpty());
        // Emptying the table prepares the second run, where only the recorded version can keep the
        // defaults from coming back.
        await(repository->deleteSite(m.id));
    }
    await(repository->execute());
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(WebsitesRepositoryTest, OlderVersionWithRowsGetsNoDefaults)
{
    // Version 2 is below 3, so the run gets past the version check and it is the existing row that
    // holds the defaults back.
    await(settings->set(WebsitesSeedVersion(), 2));
    ASSERT_TRUE(await(repository->addNewSite(QStringLiteral("example.com"))));
    await(repository->execute());
    EXPECT_EQ(ids().size(), 1);
    EXPECT_EQ(await(settings->get(WebsitesSeedVersion())), 3);
}

TEST_F(WebsitesRepositoryTest, AddEditAndDelete)
{
    EXPECT_FALSE(await(repository->addNewSite(QStringLiteral("ftp://a.com"))));
    ASSERT_TRUE(await(repository->addNewSite(QStringLiteral("first.example.com"))));
    // The same address again is accepted and becomes a second shortcut with its own id, which the
    // later steps use to tell an edited row from an untouched one.
    ASSERT_TRUE(await(repository->addNewSite(QStringLiteral("first.example.com"))));
    const QList<WebsiteModel> before = await(coroutines::first(repository->webSites()));
    ASSERT_EQ(before.size(), 2);
    // Refers into the list read before the edits, so its icon address below is still the old one
    // to compare with.
    const WebsiteModel& target = before.last();

    // The id exists, so this result comes from the address check, which runs before anything is
    // written.
    EXPECT_EQ(await(repository->editSite(target.id, QStringLiteral("ftp://other.example.com"), QStringLiteral("T"))),
              EditSiteResult::InvalidAddress);
    EXPECT_EQ(await(repository->editSite(target.id, QStringLiteral("other.example.com"), QStringLiteral("Mine"))),
              EditSiteResult::Saved);
    EXPECT_EQ(await(repository->editSite(QStringLiteral("missing"), QStringLiteral("a.com"), QStringLiteral("x"))),
              EditSiteResult::NoSuchSite);
    // An unknown id is answered as such even with an address that would be refused.
    EXPECT_EQ(await(repository->editSite(QStringLiteral("missing"), QStringLiteral("ftp://a.com"), QString())),
              EditSiteResult::NoSuchSite);

    const QList<WebsiteModel> after = await(coroutines::first(repository->webSites()));
    ASSERT_EQ(after.size(), 2);
    // Looked up by id, because two shortcuts added in quick succession may have equal added times
    // and then have no fixed order.
    const auto edited = std::find_if(after.begin(), after.end(), [&](const auto& m) { return m.id == target.id; });
    ASSERT_NE(edited, after.end());
    EXPECT_EQ(edited->url, QStringLiteral("https://other.example.com"));
    EXPECT_EQ(edited->title, QStringLiteral("Mine"));
    // The icon address still belongs to first.example.com, although the shortcut now points
    // elsewhere.
    EXPECT_EQ(edited->iconUrl, target.iconUrl);

    await(repository->deleteSite(target.id));
    // Deleting an unknown id completes without an error and leaves the other shortcut in place.
    await(repository->deleteSite(QStringLiteral("missing")));
    EXPECT_EQ(ids(), QStringList{before.first().id});
}

} // namespace
} // namespace tanvex::common::websites
