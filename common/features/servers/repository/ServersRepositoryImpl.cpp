#include "common/features/servers/repository/ServersRepositoryImpl.h"

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/FreedMemory.h"
#include "common/features/servers/repository/ServerListCodec.h"
#include "common/features/servers/repository/ServersKeys.h"

#include <QLoggingCategory>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <future>
#include <vector>

namespace tanvex::common::servers {

using coroutines::Flow;
using coroutines::Task;

namespace {

Q_LOGGING_CATEGORY(lcServers, "tanvex.servers.repository")

// For the callers that have no one to hand a failure to: a list that could not be fetched or
// saved (a full disk, say) is at least told; the one stored before stays.
void logFailure(const Result<void>& result)
{
    if (!result) {
        qCWarning(lcServers).noquote() << "The server list was not updated:" << result.error().message;
    }
}

struct DecodedList {
    QList<ServerEntity> rows;
    std::optional<QString> openVpn;
};

// Lists longer than this are read in parts on several threads.
constexpr qsizetype kPartsFromBytes = 256 * 1024;
constexpr int kMostParts = 8;

QList<ServerEntity> entitiesOf(const QList<ServerResponse>& servers)
{
    QList<ServerEntity> rows;
    rows.reserve(servers.size());
    for (const ServerResponse& server : servers) {
        rows.append(asEntity(server));
    }
    return rows;
}

// One text for each distinct value of the fields that repeat from server to server, so that a
// long list holds each value once.
class RepeatedTexts {
public:
    void share(QString& text)
    {
        if (auto known = m_texts.constFind(text); known != m_texts.cend()) {
            text = *known;
        } else {
            m_texts.insert(text);
        }
    }

    void shareIn(ServerEntity& row)
    {
        share(row.city);
        share(row.country);
        share(row.countryName);
        share(row.host);
        share(row.type);
        share(row.subtype);
    }

private:
    QSet<QString> m_texts;
};

// A long list read element by element on several threads at once, each element's tree let go
// of before the next is read, into the rows of one list: the same rows as reading the whole
// document, or none when the document is not cut that way or an element fails to read (the whole
// document is then read, which also gives the failure as it stands).
std::optional<DecodedList> decodeListInParts(const QByteArray& json)
{
    const int threads = std::min(QThread::idealThreadCount(), kMostParts);
    if (json.size() < kPartsFromBytes || threads < 2) {
        return std::nullopt;
    }
    std::optional<json::ArrayParts> split = json::splitArrayMember(QByteArrayView(json), "list");
    if (!split || split->elements.size() < qsizetype(threads)) {
        return std::nullopt;
    }
    const QList<QByteArrayView>& elements = split->elements;
    DecodedList out;
    out.rows.resize(elements.size());
    ServerEntity* rows = out.rows.data();
    // Each thread fills the rows of its own range of elements.
    const auto readRange = [&elements, rows](qsizetype from, qsizetype to) {
        RepeatedTexts repeated;
        for (qsizetype i = from; i < to; ++i) {
            Result<ServerResponse> server = json::fromJson<ServerResponse>(elements.at(i));
            if (!server) {
                return false;
            }
            rows[i] = asEntity(*server);
            repeated.shareIn(rows[i]);
        }
        return true;
    };
    const qsizetype count = elements.size();
    std::vector<std::future<bool>> others;
    for (int part = 1; part < threads; ++part) {
        others.push_back(
            std::async(std::launch::async, readRange, count * part / threads, count * (part + 1) / threads));
    }
    bool read = readRange(0, count / threads);
    Result<ServersResponse> head = json::fromJson<ServersResponse>(QByteArrayView(split->rest));
    for (auto& other : others) {
        read = other.get() && read;
    }
    if (!read || !head || !head->servers) {
        return std::nullopt;
    }
    if (head->openVpnConfig) {
        out.openVpn = joinOpenVpnMaterial(*head->openVpnConfig);
    }
    return out;
}

Result<DecodedList> decodeList(const QByteArray& json)
{
    if (std::optional<DecodedList> parts = decodeListInParts(json)) {
        return std::move(*parts);
    }
    Result<ServersResponse> response = json::fromJson<ServersResponse>(QByteArrayView(json));
    if (!response) {
        return std::unexpected(response.error());
    }
    if (!response->servers) {
        // The service's error replies carry no list; they must not wipe the catalogue.
        return failure(ErrorKind::Json, QStringLiteral("The server list has no \"list\""));
    }
    DecodedList out;
    out.rows = entitiesOf(*response->servers);
    if (response->openVpnConfig) {
        out.openVpn = joinOpenVpnMaterial(*response->openVpnConfig);
    }
    return out;
}

Task<QByteArray> requestList(network::HttpClient& client, QString url)
{
    network::HttpRequest request = network::HttpRequest::get(QUrl(url));
    request.addQueryParameter(QStringLiteral("platform"), QStringLiteral("Android"))
        .addQueryParameter(QStringLiteral("isTest"), QStringLiteral("false"))
        .addQueryParameter(QStringLiteral("version"), QStringLiteral("1"))
        .addQueryParameter(QStringLiteral("isVip"), QStringLiteral("true"))
        .addQueryParameter(QStringLiteral("personal"), QStringLiteral("true"));
    network::HttpResponse response = co_await client.send(std::move(request));
    if (!response.isSuccess()) {
        throw ErrorException(Error(ErrorKind::Http, QStringLiteral("Failed requirement."), response.status));
    }
    co_return std::move(response.body);
}

Task<void> store(std::shared_ptr<ServersDao> dao, settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> config,
                 DecodedList list)
{
    // The material rarely changes: the same text is not written again (each write rewrites and
    // flushes the settings file on the main thread).
    if (list.openVpn && co_await config->get() != list.openVpn) {
        co_await config->set(std::move(list.openVpn));
    }
    co_await dao->saveServers(std::move(list.rows));
}

Task<std::optional<ServerModel>> lookUpCurrent(std::shared_ptr<ServersDao> dao, std::optional<QString> id)
{
    if (!id) {
        co_return std::nullopt;
    }
    const std::optional<ServerEntity> row = co_await dao->getServerById(*id);
    if (!row) {
        co_return std::nullopt;
    }
    co_return asModel(*row, true);
}

QList<ServerModel> sortedModels(const std::optional<QString>& id, const QList<ServerEntity>& rows)
{
    QList<ServerModel> models;
    models.reserve(rows.size());
    for (const ServerEntity& row : rows) {
        if (std::optional<ServerModel> m = asModel(row, id && row.id == *id)) {
            models.append(std::move(*m));
        }
    }
    std::sort(models.begin(), models.end(), [](const ServerModel& a, const ServerModel& b) { return a.id < b.id; });
    return models;
}

} // namespace

QList<PersonalServerBundleModel> pairPersonalServers(const QList<ServerEntity>& rows,
                                                     const QList<AccountModel::ServerPurchaseModel>& purchases,
                                                     const std::optional<QString>& currentId)
{
    QList<PersonalServerBundleModel> out;
    for (const ServerEntity& row : rows) {
        const auto match = std::find_if(purchases.begin(), purchases.end(),
                                        [&row](const auto& p) { return p.countryCode == row.country; });
        if (match == purchases.end()) {
            continue;
        }
        if (auto bundle = asBundleModel(row, currentId && row.id == *currentId, *match)) {
            out.append(std::move(*bundle));
        }
    }
    return out;
}

QString joinOpenVpnMaterial(const OpenVpnInfoResponse& ovpn)
{
    return ovpn.ca + u'\n' + ovpn.cert + u'\n' + ovpn.key + u'\n' + ovpn.tls;
}

ServersRepositoryImpl::ServersRepositoryImpl(std::shared_ptr<ServersDao> dao,
                                             std::shared_ptr<network::DomainsManager> domainsManager,
                                             std::shared_ptr<const settings::SettingsStore> preference,
                                             std::shared_ptr<utils::AppUtils> utils,
                                             std::shared_ptr<account::AccountRepository> account,
                                             std::shared_ptr<const CryptoProvider> crypto)
    : m_dao(std::move(dao)),
      m_domains(std::move(domainsManager)),
      m_settings(std::move(preference)),
      m_utils(std::move(utils)),
      m_account(std::move(account)),
      m_crypto(std::move(crypto)),
      m_config(m_settings->property(OpenVPNConfig())),
      m_currentId(m_settings->property(CurrentServerId())),
      m_listKey(m_settings->property(ServerListKey()))
{
    std::shared_ptr<ServersDao> dao2 = m_dao;
    m_currentServer =
        settings::map(m_currentId, [dao2](std::optional<QString> id) { return lookUpCurrent(dao2, std::move(id)); });
    m_sharedServers =
        coroutines::distinctUntilChanged(coroutines::combine(m_currentId->flow(), m_dao->sharedServers(),
                                                             [](std::optional<QString> id, QList<ServerEntity> rows) {
                                                                 return sortedModels(id, rows);
                                                             }));
    m_userPersonalServers =
        coroutines::combine(m_dao->getPersonalServers(), m_account->account()->flow(), m_currentId->flow(),
                            [](QList<ServerEntity> rows, AccountModelPtr acc, std::optional<QString> id) {
                                return acc ? pairPersonalServers(rows, acc->personalServers, id)
                                           : QList<PersonalServerBundleModel>{};
                            });
}

Task<Result<void>> ServersRepositoryImpl::downloadServers()
{
    Result<QByteArray> body = co_await coroutines::runCatchingCancellable(
        m_domains->executeOnDomains(QString::fromLatin1(kServerListPath), false, &requestList));
    if (!body) {
        co_return std::unexpected(body.error());
    }
    co_return co_await importServerList(std::move(*body));
}

Task<Result<void>> ServersRepositoryImpl::importServerList(QByteArray body)
{
    Result<void> result = co_await decodeAndStore(std::move(body));
    // Everything the import read and decoded is freed by now, in the threads that decoded it;
    // the allocator would keep it for the rest of the run.
    co_await coroutines::onBackground([] { utils::releaseFreedMemory(); });
    co_return result;
}

Task<Result<void>> ServersRepositoryImpl::decodeAndStore(QByteArray body)
{
    const std::optional<QString> key = co_await m_listKey->get();
    if (!key) {
        co_return failure(ErrorKind::Crypto, QStringLiteral("The server-list key is not set"));
    }
    Result<QByteArray> plain = co_await coroutines::onBackground(
        [crypto = m_crypto, body = std::move(body), key = *key]() { return decipherServerList(*crypto, body, key); });
    if (!plain) {
        co_return std::unexpected(plain.error());
    }
    std::optional<QByteArray> json = co_await m_utils->unzip(std::move(*plain));
    if (!json) {
        co_return failure(ErrorKind::InvalidArgument,
                          QStringLiteral("The server list is not valid gzip data or inflates to more than %1 MiB")
                              .arg(utils::kMaxUnzippedBytes / (1024 * 1024)));
    }
    Result<DecodedList> list =
        co_await coroutines::onBackground([json = std::move(*json)]() { return decodeList(json); });
    if (!list) {
        co_return std::unexpected(list.error());
    }
    co_return co_await coroutines::runCatchingCancellable(store(m_dao, m_config, std::move(*list)));
}

Task<Result<void>> ServersRepositoryImpl::fetchServers()
{
    auto guard = co_await m_lock.lock();
    co_return co_await downloadServers();
}

Task<void> ServersRepositoryImpl::fetchServersIfEmpty()
{
    auto guard = co_await m_lock.lock();
    if (!co_await m_dao->hasSharedServers()) {
        logFailure(co_await downloadServers());
    }
}

Task<void> ServersRepositoryImpl::execute()
{
    logFailure(co_await fetchServers());
}

Task<QList<ServerModel>> ServersRepositoryImpl::mapToModels(QList<ServerEntity> rows)
{
    const std::optional<QString> id = co_await m_currentId->get();
    QList<ServerModel> models;
    models.reserve(rows.size());
    for (const ServerEntity& row : rows) {
        if (std::optional<ServerModel> m = asModel(row, id && row.id == *id)) {
            models.append(std::move(*m));
        }
    }
    co_return models;
}

Task<std::optional<ServerModel>> ServersRepositoryImpl::getServerById(QString id)
{
    const std::optional<ServerEntity> row = co_await m_dao->getServerById(id);
    if (!row) {
        co_return std::nullopt;
    }
    const std::optional<QString> current = co_await m_currentId->get();
    co_return asModel(*row, current && *current == id);
}

Task<QString> ServersRepositoryImpl::openVPNConfig()
{
    co_return (co_await m_config->get()).value_or(QString());
}

Task<void> ServersRepositoryImpl::selectServer(std::optional<QString> id)
{
    co_await m_currentId->set(std::move(id));
}

Task<QList<ServerModel>> ServersRepositoryImpl::sharedRandomServers(AccessTier tier, qint32 size, QStringList exclIds)
{
    QList<ServerEntity> rows = co_await m_dao->sharedRandomServers(score(tier), std::move(exclIds), size);
    co_return co_await mapToModels(std::move(rows));
}

Task<QList<ServerModel>> ServersRepositoryImpl::sharedServersByCountry(QString country, AccessTier tier,
                                                                       QStringList exclIds, qint32 size)
{
    QList<ServerEntity> rows =
        co_await m_dao->sharedServersByCountryAndTier(score(tier), std::move(country), std::move(exclIds), size);
    co_return co_await mapToModels(std::move(rows));
}

Task<QList<ServerModel>> ServersRepositoryImpl::sharedServersExclCountry(QString country, QStringList exclIds,
                                                                         AccessTier tier, qint32 size)
{
    QList<ServerEntity> rows =
        co_await m_dao->sharedServersExclCountry(score(tier), std::move(country), std::move(exclIds), size);
    co_return co_await mapToModels(std::move(rows));
}

} // namespace tanvex::common::servers
