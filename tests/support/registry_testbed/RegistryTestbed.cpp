/*
 * Starts the app's module tree in a temporary profile, puts fakes at the platform edge and records
 * the order and nesting of the objects built. The constructor moves the environment into the
 * profile, writes any fake service's settings, and only then starts the registry, so objects built
 * during the start already see them. The registry reports each creation step to heard(), which
 * fills a list that grows but never shrinks. The query methods read that list under the same lock,
 * and its indexes stay valid for the testbed's life.
 */
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include "app/di/CNRootModule.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/cache/settings/WWKeys.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/utils/Platform.h"
#include "common/di/ExtraTrust.h"
#include "common/di/keys/IpLookupKeys.h"
#include "common/features/servers/repository/ServersKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <map>

namespace tanvex::testbed {

using namespace common;

namespace {
// Fails every request at once, as a refused connection does.
class RefusedRequests final : public network::HttpSendInterceptor {
public:
    coroutines::Task<network::HttpResponse> intercept(network::HttpSender&, network::HttpRequest,
                                                      network::HttpClient&) override
    {
        throw ErrorException(Error(ErrorKind::Network, QStringLiteral("Connection refused")));
        // Never reached, but it makes this function a coroutine: the exception goes to the task's
        // promise instead of straight out of the call.
        co_return network::HttpResponse{};
    }
};
} // namespace

// HOME and the XDG folders point at the profile while the testbed lives.
struct RegistryTestbed::Environment {
    explicit Environment(const QString& root)
    {
        set("HOME", root + QStringLiteral("/home"));
        set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        set("XDG_CACHE_HOME", root + QStringLiteral("/cache"));
        set("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        // XDG_RUNTIME_DIR must be accessible to its owner alone, while mkpath() leaves the mode to
        // the umask.
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~Environment()
    {
        // An empty optional marks a variable that was not set before, so it is removed again
        // rather than left as an empty string.
        for (const auto& [name, value] : saved) {
            value ? qputenv(name, *value) : qunsetenv(name);
        }
    }
    void set(const char* name, const QString& value)
    {
        // The old value must be saved before qputenv() replaces it.
        saved.emplace(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        QDir().mkpath(value);
        qputenv(name, value.toUtf8());
    }
    // Keyed by the pointer, not the text: names must be string literals, which are still there
    // when the destructor reads them.
    std::map<const char*, std::optional<QByteArray>> saved;
};

RegistryTestbed::RegistryTestbed() : RegistryTestbed(Options{})
{
}

RegistryTestbed::RegistryTestbed(Options options)
    : m_profile(std::make_unique<QTemporaryDir>()),
      m_environment(std::make_unique<Environment>(m_profile->path())),
      m_settings(std::make_shared<settings::ObservableSettings>(m_profile->filePath(QStringLiteral("settings.ini"))))
{
    network::MtlsBundle bundle;
    if (options.service) {
        writeServiceSettings(*options.service);
        bundle.directory = QFileInfo(options.service->text("client_identity")).absolutePath();
        bundle.identityPassphrase = options.service->text("client_identity_passphrase");
        // A value already set wins. Environment does not save this variable, so it stays set for
        // later testbeds in the process.
        if (!qEnvironmentVariableIsSet(di::kExtraCaFileVariable)) {
            qputenv(di::kExtraCaFileVariable, options.service->text("ca_file").toUtf8());
        }
    }
    const QString deviceId =
        options.deviceId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : options.deviceId;
    m_edge = std::make_unique<PlatformEdge>(deviceId, bundle);
    utils::setIdentity(m_edge->identity);

    // The extra rows run after the edge's and the settings' own, so they can replace a platform
    // object.
    m_attach = di::Module::create([this, extra = options.attach](di::Module& m) {
        m_edge->registerIn(m);
        // The user defaults of this profile.
        m.single<settings::ObservableSettings>([settings = m_settings] { return settings; });
        if (extra) {
            extra(m);
        }
    });
    // heard() runs during this call already, so the lock, the build list and the open stacks are
    // declared before m_registry and outlive it.
    m_registry =
        di::Registry::start({tanvex::app::di::cnRootModule(), m_attach}, true,
                            [this](const di::Definition& d, di::Registry::CreationStep step) { heard(d, step); });
    common::app::setKoinApp(m_registry);
    if (options.offline) {
        const auto refuse = std::make_shared<RefusedRequests>();
        // Asking for each client here puts its build ahead of whatever the test requests later;
        // buildCount() taken after construction skips them.
        for (const char* qualifier :
             {"", network::kNoAnalyticsClient, network::kMtlsClient, network::kNoAnalyticsMtlsClient}) {
            const di::Qualifier q = *qualifier ? di::named(QString::fromLatin1(qualifier)) : di::Qualifier{};
            m_registry->get<network::HttpClient>(q)->addSendInterceptor(refuse);
        }
    }
}

namespace {
// The profiles of ended testbeds: a function still running on the thread pool for work that ended
// with its bed may still write there.
std::vector<std::unique_ptr<QTemporaryDir>>& endedProfiles()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> profiles;
    return profiles;
}
} // namespace

RegistryTestbed::~RegistryTestbed()
{
    // The work the bed's objects started in the application scope ends with the bed, while
    // those objects are still there.
    common::app::endApplicationScope();
    common::app::setKoinApp(nullptr);
    m_registry.reset();
    // What those objects launched into the application scope as they went ends with the bed too.
    common::app::endApplicationScope();
    // Moved out before the members are destroyed, so the folder outlasts the settings object.
    // Environment's destructor needs only its saved values, not the path.
    endedProfiles().push_back(std::move(m_profile));
}

void RegistryTestbed::writeServiceSettings(const FakeService& service) const
{
    // A short-lived writer over m_settings, the same object the attach module hands to the app.
    const auto store = std::make_shared<settings::SettingsStoreImpl>(m_settings);
    coroutines::drive(store->set(settings::WWKeys::ApiDomains(), service.list("api_domains")));
    coroutines::drive(store->set(settings::WWKeys::ApiDomainsMtls(), service.list("mtls_domains")));
    coroutines::drive(store->set(settings::WWKeys::TrackingDomains(), service.list("tracking_domains")));
    coroutines::drive(store->set(servers::ServerListKey(), service.text("server_list_key")));
    coroutines::drive(store->set(remote_config::ConfigKeys::AppCastUrl(), service.text("appcast_url")));
    coroutines::drive(store->set(di::IpLookupKeys::Scheme(), QStringLiteral("http")));
    coroutines::drive(store->set(di::IpLookupKeys::Host(), service.text("ip_lookup_host")));
}

void RegistryTestbed::heard(const di::Definition& definition, di::Registry::CreationStep step)
{
    std::lock_guard guard(m_buildsLock);
    // One stack of unfinished builds per thread, so builds running at once on two threads do not
    // become each other's parents. If build 0 requests build 1, the stack goes [0], [0, 1], [0],
    // [] and build 1 gets parent 0.
    std::vector<std::size_t>& open = m_open[std::this_thread::get_id()];
    if (step == di::Registry::CreationStep::Started) {
        Build build{definition.primaryType(), definition.qualifier(), std::nullopt};
        if (!open.empty()) {
            build.parent = open.back();
        }
        // The size before push_back() is the new build's index. Indexes are kept because growth
        // can move the elements.
        open.push_back(m_builds.size());
        m_builds.push_back(std::move(build));
        return;
    }
    // An end without a start on this thread is ignored; back() needs a non-empty stack.
    if (open.empty()) {
        return;
    }
    Build& build = m_builds[open.back()];
    open.pop_back();
    // Set for failed builds too, so success means finished and not failed.
    build.finished = true;
    build.failed = step == di::Registry::CreationStep::Failed;
}

std::vector<RegistryTestbed::Build> RegistryTestbed::builds() const
{
    std::lock_guard guard(m_buildsLock);
    // Returns a copy made under the lock; builds still running appear in it unfinished.
    return m_builds;
}

std::size_t RegistryTestbed::buildCount() const
{
    std::lock_guard guard(m_buildsLock);
    return m_builds.size();
}

bool RegistryTestbed::inside(std::size_t index, std::size_t ancestor) const
{
    std::lock_guard guard(m_buildsLock);
    // Starts at the parent, so a build is not inside itself, and an unknown index gives false.
    // With parents 2 to 1 to 0, inside(2, 0) is true. The walk ends because a parent's index is
    // always lower than its child's.
    std::optional<std::size_t> at = index < m_builds.size() ? m_builds[index].parent : std::nullopt;
    while (at) {
        if (*at == ancestor) {
            return true;
        }
        at = m_builds[*at].parent;
    }
    return false;
}

int RegistryTestbed::count(std::type_index type, const QString& qualifier) const
{
    std::lock_guard guard(m_buildsLock);
    // Leaves out failed builds but counts those still running. The type must be the definition's
    // primary type, the one heard() records.
    return int(std::count_if(m_builds.begin(), m_builds.end(),
                             [&](const Build& b) { return b.type == type && b.qualifier == qualifier && !b.failed; }));
}

std::optional<std::size_t> RegistryTestbed::first(std::type_index type, const QString& qualifier) const
{
    std::lock_guard guard(m_buildsLock);
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        // Failed builds match here, unlike in count(), so an index can come back where count()
        // gives 0.
        if (m_builds[i].type == type && m_builds[i].qualifier == qualifier) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace tanvex::testbed
