/*
 * Pins down the predefined keys shared across the program: their defaults, the names and forms
 * they have in the file, and the built-in domain lists behind three of them. The key tests go
 * through a store on a temporary INI file, while the list checks and the thread test need no
 * store. A changed name, default or list size shows up here, where it would otherwise make values
 * already stored unreadable or go unnoticed.
 */
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/DefaultDomains.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/cache/settings/tests/TempSettings.h"

#include <QHostAddress>
#include <QUrl>

#include <gmock/gmock.h>

#include <thread>

namespace tanvex::common::settings {
namespace {

using ::testing::ElementsAre;

class SharedKeysTest : public testing::TempSettings {};

TEST_F(SharedKeysTest, NothingStoredReadsTheDefaults)
{
    EXPECT_EQ(await(store->get(CNKeys::RadiusErrorWindowSeconds())), 86400);
    EXPECT_EQ(await(store->get(CNKeys::ReconnectHintIntervalSeconds())), 86400);
    EXPECT_EQ(await(store->get(CNKeys::CurrentConversionValue())), 1);
    EXPECT_TRUE(await(store->get(CNKeys::AttributionParams())).isEmpty());
    EXPECT_EQ(await(store->get(WWKeys::DeviceId())), std::nullopt);
    EXPECT_EQ(await(store->get(WWKeys::TrackingDomains())), TRACKING_DOMAINS_DEFAULT);
    EXPECT_EQ(await(store->get(WWKeys::ApiDomains())), API_DOMAINS_DEFAULT);
    EXPECT_EQ(await(store->get(WWKeys::ApiDomainsMtls())), API_DOMAINS_DEFAULT_MTLS);
}

TEST_F(SharedKeysTest, KeysAreStoredUnderTheirNamesInTheirForms)
{
    await(store->set(CNKeys::CurrentConversionValue(), 4));
    await(store->set(WWKeys::DeviceId(), std::optional<QString>(QStringLiteral("0af3"))));
    await(store->set(CNKeys::AttributionParams(), {{QStringLiteral("source"), QStringLiteral("ads")}}));
    // The lines come sorted by key, not in the order of the writes. The stored names differ from
    // the C++ ones (conversion_value for CurrentConversionValue), and it is the stored name that
    // has to stay stable.
    EXPECT_THAT(fileLines(),
                ElementsAre(QStringLiteral(R"(attribution_params={\"source\":\"ads\"})"),
                            QStringLiteral("conversion_value=4"), QStringLiteral(R"(device_id=\"0af3\")")));

    await(store->set(WWKeys::DeviceId(), std::nullopt));
    EXPECT_FALSE(layer->keys().contains(QStringLiteral("device_id")));
}

TEST_F(SharedKeysTest, StoredDomainListsReplaceTheBuiltInOnesUnlessUndecodable)
{
    // Three cases on one entry: bare text is not JSON and gives the built-in list, "[]" is a valid
    // value and gives no domains at all, and a proper list replaces the built-in one in its stored
    // order, b before a.
    layer->putString(QStringLiteral("api_domains"), QStringLiteral("https://only.example"));
    EXPECT_EQ(await(store->get(WWKeys::ApiDomains())), API_DOMAINS_DEFAULT);
    layer->putString(QStringLiteral("api_domains"), QStringLiteral("[]"));
    EXPECT_TRUE(await(store->get(WWKeys::ApiDomains())).isEmpty());
    layer->putString(QStringLiteral("api_domains"), QStringLiteral(R"(["https://b.example","https://a.example"])"));
    EXPECT_EQ(await(store->get(WWKeys::ApiDomains())),
              (QStringList{QStringLiteral("https://b.example"), QStringLiteral("https://a.example")}));
}

struct DomainList {
    const char* name;
    // Held by address and read only when the test runs, since the table is built during static
    // initialisation, when the list itself may not be constructed yet.
    const QStringList* list;
    // The exact size, so adding or removing a built-in domain means changing this number too.
    qsizetype count;
    bool ipv4;
};

void PrintTo(const DomainList& d, std::ostream* os)
{
    *os << d.name;
}

class DomainListTest : public ::testing::TestWithParam<DomainList> {};

TEST_P(DomainListTest, HoldsTheBaseAddressesOfItsKind)
{
    const QStringList& list = *GetParam().list;
    EXPECT_EQ(list.size(), GetParam().count);
    for (const QString& entry : list) {
        const QUrl url(entry, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << entry.toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << entry.toStdString();
        EXPECT_FALSE(url.host().isEmpty()) << entry.toStdString();
        // An entry is scheme and host alone. Even a trailing slash counts as a path and fails, and
        // port() gives -1 only when no port is written.
        EXPECT_TRUE(url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty() &&
                    url.port() == -1)
            << entry.toStdString();
        // A host name does not parse as an address, so its protocol is not IPv4; only entries with
        // a numeric host match a row with ipv4 set.
        EXPECT_EQ(QHostAddress(url.host()).protocol() == QAbstractSocket::IPv4Protocol, GetParam().ipv4)
            << entry.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, DomainListTest,
                         ::testing::Values(DomainList{"Tracking", &TRACKING_DOMAINS_DEFAULT, 4, false},
                                           DomainList{"Api", &API_DOMAINS_DEFAULT, 3, false},
                                           DomainList{"ApiMtls", &API_DOMAINS_DEFAULT_MTLS, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedKeyCreationTest, RacingFirstUsesGetTheSameKey)
{
    // Each thread writes its own pointer, and both are read only after the joins, so the pointers
    // themselves need no lock.
    const SettingsKey<QStringList>* a = nullptr;
    const SettingsKey<QStringList>* b = nullptr;
    std::thread t1([&] { a = &WWKeys::TrackingDomains(); });
    std::thread t2([&] { b = &WWKeys::TrackingDomains(); });
    t1.join();
    t2.join();
    // Compares addresses: two separate keys with equal contents would not do.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->key(), QStringLiteral("tracking_domains"));
    // A nullable key reports the type it wraps, QString, not the optional around it.
    EXPECT_EQ(WWKeys::DeviceId().type(), std::type_index(typeid(QString)));
}

} // namespace
} // namespace tanvex::common::settings
