#include "common/di/Adapters.h"

#include "common/core/network/ip/IpCountryEntry.h"
#include "common/core/remote_config/store/Links.h"

namespace tanvex::common::di {

using coroutines::Task;

coroutines::Flow<bool> foregroundOf(const lifecycle::AppLifecycle& lifecycle)
{
    using State = lifecycle::AppLifecycle::State;
    return coroutines::map(lifecycle.appLifecycleState().asFlow(),
                           [](State state) { return state == State::Started || state == State::Resumed; });
}

namespace {
const settings::NullableSettingsKey<QString>& ipCountryKey()
{
    static const auto key = settings::nullableSettingsKey<QString>(QString::fromLatin1(network::kIpCountryKey));
    return key;
}
} // namespace

SettingsIpCountryEntry::SettingsIpCountryEntry(const settings::SettingsStore& store)
    : m_property(store.property(ipCountryKey()))
{
}

namespace {
// The property is kept in the frame, so the task may outlive whoever asked for it.
template <class T>
Task<T> read(settings::ReadSettingsPropertyPtr<T> property)
{
    co_return co_await property->get();
}

Task<void> write(settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> property, std::optional<QString> value)
{
    co_await property->set(std::move(value));
}
} // namespace

Task<void> SettingsIpCountryEntry::set(std::optional<QString> value)
{
    return write(m_property, std::move(value));
}

Result<QByteArray> AesCbcCryptoProvider::aesCbcDecrypt(QByteArrayView key, QByteArrayView iv,
                                                       QByteArrayView cipherText) const
{
    return m_servers.aesCbcDecrypt(key, iv, cipherText);
}

Result<QByteArray> AesCbcCryptoProvider::decipher(const QByteArray& cipherText, const QByteArray& key) const
{
    return m_texts.decipher(cipherText, key);
}

coroutines::Flow<presentation::TextOverrides> ConfigStoreTextOverrides::overrideStrings() const
{
    return coroutines::map(m_store->overrideStrings()->flow(), [](const remote_config::LocalizedMap& map) {
        presentation::TextOverrides overrides;
        for (const auto& byKey : map) {
            QHash<QString, QString>& texts = overrides[byKey.key];
            for (const auto& byLocale : byKey.value) {
                texts.insert(byLocale.key, byLocale.value);
            }
        }
        return overrides;
    });
}

// The coroutines take what they read by value, so a task outlives the adapter that made it.
namespace {
Task<bool> cohortStored(std::shared_ptr<const remote_config::ConfigStore> store)
{
    auto cohort = store->mainCohort();
    co_return (co_await cohort->get()).has_value();
}

Task<void> loaderReady(std::shared_ptr<remote_config::ConfigLoader> loader)
{
    co_await loader->awaitInitialSetup();
}

Task<void> userFetched(std::shared_ptr<account::AccountRepository> account)
{
    co_await account->awaitUserFetching();
}

Task<bool> noAccessTier(std::shared_ptr<account::AccountRepository> account)
{
    auto tier = account->accessTier();
    co_return co_await tier->get() == account::AccessTier::None;
}

Task<void> prefetchWeb(std::shared_ptr<images::Prefetcher> prefetcher, QStringList urls)
{
    std::vector<images::ImageData> images;
    images.reserve(std::size_t(urls.size()));
    for (QString& url : urls) {
        images.emplace_back(images::ImageFromWeb{std::move(url)});
    }
    co_await prefetcher->prefetchImages(std::move(images));
}

Task<std::optional<QString>> tokenOf(std::shared_ptr<account::AccountRepository> account)
{
    auto stored = account->account();
    const account::AccountModelPtr model = co_await stored->get();
    co_return model ? std::optional<QString>(model->token) : std::nullopt;
}
} // namespace

Task<bool> ConfigStoreSetup::hasMainCohort()
{
    return cohortStored(m_store);
}

Task<bool> ConfigStoreSetup::white()
{
    return read(m_store->white());
}

coroutines::Flow<QStringList> ConfigStoreSetup::remoteImages() const
{
    return m_store->remoteImages()->flow();
}

Task<void> ConfigLoaderSetup::awaitInitialSetup()
{
    return loaderReady(m_loader);
}

Task<void> AccountSetup::awaitUserFetching()
{
    return userFetched(m_account);
}

Task<bool> AccountSetup::accessTierIsNone()
{
    return noAccessTier(m_account);
}

Task<void> PrefetcherSetup::prefetchWebImages(QStringList urls)
{
    return prefetchWeb(m_prefetcher, std::move(urls));
}

account::ConversionTracker conversionTrackerOf(std::shared_ptr<tracking::FBCore> fbCore)
{
    return [fbCore = std::move(fbCore)](tracking::FBEvent event, QVariantMap params) {
        fbCore->safeTrack(event, std::move(params));
    };
}

utils::AppWebLauncher::AccountToken accountTokenOf(std::shared_ptr<account::AccountRepository> account)
{
    return [account = std::move(account)]() { return tokenOf(account); };
}

utils::AppWebLauncher::WebSignInLink webSignInLinkOf(std::shared_ptr<const remote_config::ConfigStore> configs)
{
    return [configs = std::move(configs)]() { return remote_config::webSignInLink(configs); };
}

utils::AppWebLauncher::OpenUrl openUrlOf(std::shared_ptr<presentation::ExternalBrowser> browser)
{
    return [browser = std::move(browser)](const QString& url) { (void)browser->openUrl(url); };
}

} // namespace tanvex::common::di
