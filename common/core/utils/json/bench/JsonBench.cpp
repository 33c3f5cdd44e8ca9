// Reading a server list of 10,000 entries: our parse + decode into records, our parse alone, and
// nlohmann's parse alone (the yardstick) over the same text.
#include "common/core/utils/json/Json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace bench {

struct Server {
    QString guid;
    QString city;
    QString country;
    QString countryName;
    QString domain;
    QString hoster;
    QString config;
    bool isVip = false;
    QString type;
    bool personal = false;
    std::optional<QString> subtype;
    bool isOptimal = false;
    int load = 0;
};
TANVEX_JSON_RECORD(Server, TANVEX_JSON_FIELD(guid, "guid"), TANVEX_JSON_FIELD(city, "city"),
                   TANVEX_JSON_FIELD(country, "country"), TANVEX_JSON_FIELD(countryName, "country_name"),
                   TANVEX_JSON_FIELD(domain, "domain_name"), TANVEX_JSON_FIELD(hoster, "hoster"),
                   TANVEX_JSON_FIELD(config, "config"), TANVEX_JSON_FIELD(isVip, "is_vip"),
                   TANVEX_JSON_FIELD(type, "server_type"), TANVEX_JSON_FIELD(personal, "personal"),
                   TANVEX_JSON_FIELD(subtype, "server_sub_type"), TANVEX_JSON_FIELD(isOptimal, "is_optimal"),
                   TANVEX_JSON_FIELD(load, "load"))

struct ServerList {
    bool ok = false;
    std::optional<QList<Server>> list;
};
TANVEX_JSON_RECORD(ServerList, TANVEX_JSON_FIELD(ok, "ok"), TANVEX_JSON_FIELD(list, "list"))

// A multi-line configuration of about 2 KB, its line breaks escaped as JSON writes them.
QByteArray configText(int i)
{
    QByteArray config;
    config += "client\\ndev tun\\nproto udp\\nremote 10." + QByteArray::number(i % 256) + ".0.1 1194\\n";
    config += "resolv-retry infinite\\nnobind\\npersist-key\\npersist-tun\\ncipher AES-256-GCM\\n<ca>\\n";
    while (config.size() < 2000) {
        config += "MIIDQTCCAimgAwIBAgITBmyfz5m/jAo54vB4ikPmljZbyjANBgkqhkiG9w0BAQsF\\n";
    }
    return config + "</ca>\\n";
}

QByteArray serverList(int count)
{
    static const char* const cities[] = {"Amsterdam", "Zürich", "Tokyo", "São Paulo", "New York"};
    QByteArray text = R"({"ok": true, "list": [)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ",\n";
        }
        text += R"({"guid": )" + QByteArray::number(100000 + i);
        text += R"(, "city": ")" + QByteArray(cities[i % 5]) + R"(", "country": "NL", "country_name": "Netherlands")";
        text += R"(, "domain_name": "nl)" + QByteArray::number(i) + R"(.example.net", "hoster": "Hoster )" +
                QByteArray::number(i % 17) + '"';
        text += R"(, "config": ")" + configText(i) + '"';
        text += i % 3 ? R"(, "is_vip": false)" : R"(, "is_vip": "true")";
        text += i % 2 ? R"(, "server_type": "ikev2")" : R"(, "server_type": "openvpn_xor")";
        text += R"(, "personal": false, "server_sub_type": null, "is_optimal": true, "load": )" +
                QByteArray::number(i % 100) + "}";
    }
    return text + "]}";
}

const QByteArray& document()
{
    static const QByteArray text = serverList(10000);
    return text;
}

void BM_ParseAndDecode(benchmark::State& state)
{
    const QByteArray& text = document();
    for (auto _ : state) {
        auto list = tanvex::common::json::fromJson<ServerList>(text);
        if (!list || list->list->size() != 10000) {
            state.SkipWithError("decoding failed");
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseAndDecode)->Unit(benchmark::kMillisecond);

void BM_ParseTree(benchmark::State& state)
{
    const QByteArray& text = document();
    for (auto _ : state) {
        auto tree = tanvex::common::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseTree)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state)
{
    const QByteArray& text = document();
    for (auto _ : state) {
        auto tree = nlohmann::json::parse(text.cbegin(), text.cend());
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_EncodeAndWrite(benchmark::State& state)
{
    const ServerList list = tanvex::common::json::fromJson<ServerList>(document()).value();
    for (auto _ : state) {
        QByteArray text = tanvex::common::json::toJson(list);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EncodeAndWrite)->Unit(benchmark::kMillisecond);

} // namespace bench

BENCHMARK_MAIN();
