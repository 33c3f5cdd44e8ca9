/*
 * Tests what the app reports about its device, installation and host. AppInfoProviderImpl runs on
 * fakes for the stored device id, the device and the native calls, and its coroutines are driven
 * to their end by runTest() on a virtual clock. The remaining tests cover the table that turns
 * Apple model identifiers into names and the parsing of version numbers. Preferred languages, the
 * main bundle and the documents folder lie outside the fixture, so the order of steps matters
 * where a test changes them.
 */
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/AppleDeviceCatalog.h"
#include "common/core/utils/HostFacts.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/SystemLocaleInfo.h"
#include "common/core/utils/tests/FakeStoredSetting.h"
#include "tests/support/CaseText.h"

#include <QDate>
#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;

namespace {

class FakeDeviceUtils final : public DeviceUtils {
public:
    // Public so that a test can change the model between two calls on the same provider.
    QString model = QStringLiteral("MacBookPro18,3");
    QString deviceModel() const override { return model; }
    QString deviceOSVersion() const override { return QStringLiteral("14.2.1"); }
    void copyText(const QString& text) override { copied.push_back(text); }
    Task<bool> saveImage(QString, QByteArray) override { co_return true; }
    std::vector<QString> copied;
};

class FakeNative final : public NativeAppleUtils {
public:
    QString deviceId() override
    {
        // Counted so that tests can show when the stored id made the native call unnecessary.
        ++calls;
        return QStringLiteral("0f3a9c0e5b7d4e21a6c8b1d2e3f40516");
    }
    QString format(const QString& s, const QStringList&) override { return s; }
    std::optional<QByteArray> gunzip(const QByteArray&) override { return std::nullopt; }
    int calls = 0;
};

class AppInfoProviderTest : public ::testing::Test {
protected:
    // The language override is set by a free function and would outlive the fixture, so it is
    // taken back after each test.
    void TearDown() override { setPreferredLanguages({}); }

    ScopedVirtualClock clock;
    std::shared_ptr<FakeStoredSetting<std::optional<QString>>> deviceIdSetting =
        std::make_shared<FakeStoredSetting<std::optional<QString>>>();
    std::shared_ptr<FakeDeviceUtils> device = std::make_shared<FakeDeviceUtils>();
    std::shared_ptr<FakeNative> native = std::make_shared<FakeNative>();
    // Must stay below the three fakes: members are initialised in the order they are declared, and
    // this one is built from them.
    AppInfoProviderImpl provider{deviceIdSetting, device, native};
};

TEST_F(AppInfoProviderTest, StoredDeviceIdIsNormalisedButStaysStoredAsItWas)
{
    deviceIdSetting->store(QStringLiteral("AB12-CD34-EF56"));
    // Dashes go and letters become lower case in the returned id only; the next line shows the
    // stored text untouched.
    EXPECT_EQ(runTest(*clock, provider.deviceId()), QStringLiteral("ab12cd34ef56"));
    EXPECT_EQ(deviceIdSetting->value(), QStringLiteral("AB12-CD34-EF56"));
    EXPECT_EQ(native->calls, 0);
}

TEST_F(AppInfoProviderTest, WithoutAStoredIdTheNativeIdIsStoredAndReturnedUnchanged)
{
    EXPECT_EQ(runTest(*clock, provider.deviceId()), QStringLiteral("0f3a9c0e5b7d4e21a6c8b1d2e3f40516"));
    EXPECT_EQ(deviceIdSetting->value(), QStringLiteral("0f3a9c0e5b7d4e21a6c8b1d2e3f40516"));
    // The second call finds the id that the first one stored, so the native count below stays at
    // 1.
    EXPECT_EQ(runTest(*clock, provider.deviceId()), QStringLiteral("0f3a9c0e5b7d4e21a6c8b1d2e3f40516"));
    EXPECT_EQ(native->calls, 1);
}

TEST_F(AppInfoProviderTest, DeviceFacts)
{
    EXPECT_EQ(provider.deviceModel(), QStringLiteral("MacBook Pro (14-inch, 2021)"));
    // The short name is what stands before the opening bracket, and the space in front of it is
    // kept. A name without a bracket, such as the ThinkPad's below, comes back whole.
    EXPECT_EQ(shortDeviceModel(provider), QStringLiteral("MacBook Pro "));
    device->model = QStringLiteral("ThinkPad X1");
    // A model the catalogue does not know is passed through as it is.
    EXPECT_EQ(provider.deviceModel(), QStringLiteral("ThinkPad X1"));
    EXPECT_EQ(shortDeviceModel(provider), QStringLiteral("ThinkPad X1"));
    device->model.clear();
    EXPECT_EQ(provider.deviceModel(), QString());

    EXPECT_EQ(provider.manufacturer(), QStringLiteral("Apple"));
    EXPECT_EQ(provider.idfa(), std::nullopt);
    EXPECT_EQ(provider.systemVersion(), QStringLiteral("14.2.1"));
    EXPECT_TRUE(isVersionAtLeast(provider, QStringLiteral("14.2")));
    EXPECT_TRUE(isVersionLessThan(provider, QStringLiteral("15")));

    // One tag feeds both answers: "de-AT" gives the country AT and the language de.
    setPreferredLanguages([] { return QStringList{"de-AT"}; });
    EXPECT_EQ(provider.countryCode(), QStringLiteral("AT"));
    EXPECT_EQ(provider.systemLocale(), QStringLiteral("de"));

    // Has to run before setMainBundle(), which gives the provider its id.
    EXPECT_EQ(provider.applicationBundleId(), QString());
    setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}});
    EXPECT_EQ(provider.applicationBundleId(), QStringLiteral("com.corvane.pyrelle"));
}

TEST_F(AppInfoProviderTest, InstallationDateIsTheLocalDateOfTheDocumentsFolder)
{
    // Starts without the folder, for which the date must be empty. This deletes everything under
    // documentsPath(), so the path must hold nothing worth keeping when the test runs.
    QDir(documentsPath()).removeRecursively();
    EXPECT_EQ(runTest(*clock, provider.dateOfInstallation()), QString());
    ASSERT_TRUE(QDir().mkpath(documentsPath()));
    const QString date = runTest(*clock, provider.dateOfInstallation());
    // Folder creation times are not kept by every file system; when kept, it is today.
    if (!date.isEmpty()) {
        EXPECT_EQ(date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    QDir(documentsPath()).removeRecursively();

    // Half an hour before midnight, local time. In a zone five hours behind UTC it is already
    // 04:30 on 18 May in UTC, so a date taken from UTC would be a day off there.
    const QDateTime lateEvening(QDate(2024, 5, 17), QTime(23, 30), Qt::LocalTime);
    EXPECT_EQ(AppInfoProviderImpl::installationDate(lateEvening), QStringLiteral("2024-05-17"));
    // An invalid time stands for an unknown creation date and gives an empty text.
    EXPECT_EQ(AppInfoProviderImpl::installationDate(QDateTime()), QString());
}

struct ModelCase {
    const char* identifier;
    const char* name;
};

void PrintTo(const ModelCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.identifier, os);
    *os << " is ";
    ::tanvex::test::printText(c.name, os);
}

class DeviceCatalogTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(DeviceCatalogTest, DecodesExactIdentifiers)
{
    EXPECT_EQ(AppleDeviceCatalog::decodeIdentifier(QString::fromLatin1(GetParam().identifier)),
              QString::fromLatin1(GetParam().name));
}

// The match is exact: another case or a leading space makes an identifier unknown, and an unknown
// one is returned unchanged, even when empty. An identifier shared by several models gives all
// their names, joined by " | ".
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceCatalogTest,
    ::testing::Values(
        ModelCase{"MacBookPro18,3", "MacBook Pro (14-inch, 2021)"},
        ModelCase{"MacPro5,1",
                  "Mac Pro (Mid 2010) | Mac Pro (Mid 2012) | Mac Pro Server (Mid 2010) | Mac Pro Server (Mid 2012)"},
        ModelCase{"x86_64", "iPhone Simulator"}, ModelCase{"iPhone3,2", "iPhone 4"},
        ModelCase{"iPad17,3", "iPad Pro 13-inch (M5)"}, ModelCase{"Mac15,4", "iMac (24-inch, 2023, Two ports)"},
        ModelCase{"macbookpro18,3", "macbookpro18,3"}, ModelCase{"Unknown1,1", "Unknown1,1"},
        ModelCase{" MacBookPro18,3", " MacBookPro18,3"}, ModelCase{"", ""}));

TEST(DeviceCatalogTableTest, TablesHaveTheirRowsInOrder)
{
    const auto& ios = AppleDeviceCatalog::IOS();
    const auto& mac = AppleDeviceCatalog::MAC();
    const auto& all = AppleDeviceCatalog::ALL();
    ASSERT_EQ(ios.size(), 174u);
    ASSERT_EQ(mac.size(), 138u);
    // 174 + 138 = 312: the iOS rows come first, so index 173 is the last of them and 174 the first
    // Mac. The sizes are asserted because these fixed indexes are read next.
    ASSERT_EQ(all.size(), 312u);
    EXPECT_EQ(all.front().first, QStringLiteral("i386"));
    EXPECT_EQ(all[173].first, QStringLiteral("iPod9,1"));
    EXPECT_EQ(all[174].first, QStringLiteral("iMac9,1"));
    EXPECT_EQ(all.back().first, QStringLiteral("MacPro7,1"));
    // Several identifiers can share a name, so the sets are smaller than the tables: 174 iOS rows
    // have 102 different names. A mistyped name would most likely change these counts.
    QSet<QString> iosNames;
    QSet<QString> macNames;
    for (const auto& [id, name] : ios) {
        iosNames.insert(name);
    }
    for (const auto& [id, name] : mac) {
        macNames.insert(name);
    }
    EXPECT_EQ(iosNames.size(), 102);
    EXPECT_EQ(macNames.size(), 114);
    // Counts the rows that hold more than one name, by their separator.
    int joined = 0;
    for (const auto& [id, name] : all) {
        joined += name.contains(QStringLiteral(" | ")) ? 1 : 0;
    }
    EXPECT_EQ(joined, 24);
}

TEST(HostFactsTest, VersionsHaveThreeNumbers)
{
    // Three numbers are taken and the rest is dropped; missing ones are filled with 0, and text
    // without a leading number gives an empty string.
    EXPECT_EQ(threePartVersion(QStringLiteral("6.1.0-18-amd64")), QStringLiteral("6.1.0"));
    EXPECT_EQ(threePartVersion(QStringLiteral("12")), QStringLiteral("12.0.0"));
    EXPECT_EQ(threePartVersion(QStringLiteral("bookworm")), QString());
    // The host's real version differs between machines, so only its shape is checked: two dots for
    // three numbers.
    EXPECT_EQ(hostOSVersion().count(QLatin1Char('.')), 2);
}

} // namespace
