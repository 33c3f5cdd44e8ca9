#pragma once

#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/di/Registry.h"
#include "tests/support/registry_testbed/FakeService.h"
#include "tests/support/registry_testbed/PlatformEdge.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <typeindex>
#include <vector>

namespace tanvex::testbed {

// The app's module tree as the program starts it (cnRootModule, then an attach module) in a
// throw-away profile, with fakes only at the platform edge (PlatformEdge). It installs the
// identity, points HOME and the XDG folders at the profile while it lives, keeps the settings in
// the profile's own file, and makes its registry the process's registry.
//
//   RegistryTestbed bed;                                   // offline
//   auto store = bed.get<common::remote_config::ConfigStore>();
//
//   FakeService service;                                   // against the local fake service
//   RegistryTestbed bed({.service = &service});
//
//   RegistryTestbed bed({.attach = [](common::di::Module& m) {   // a screen's rows, or a
//       m.factory<MyVMImpl>(...).bind<MyVM>();                   // replaced platform object
//   }});
//
// A screen or service extends it by adding its rows to the app's modules (they are loaded here
// as in the program) and its platform objects to PlatformEdge.
//
// When the testbed ends, so does the work its objects started in the application scope (it is
// cancelled while they are still there; what they launch there as they go, once they are gone).
// Its profile folder stays until the process ends, for background functions of that work that
// may still be running.
class RegistryTestbed {
public:
    struct Options {
        // Definitions of the attach module after the platform edge.
        std::function<void(common::di::Module&)> attach;
        // A running fake service: its domains, keys and IP lookup go into the profile's settings,
        // its client identity and authorities into the mutual-TLS answers, and its test authority
        // into the plain clients' trust (TANVEX_EXTRA_CA_FILE, when this process has not read it
        // yet).
        const FakeService* service = nullptr;
        // The device id the shell reports (a fresh one by default).
        QString deviceId;
        // Every request of the registry's HTTP clients fails at once, as a refused connection
        // does, without opening a socket (for screens and view models offline: nothing of theirs
        // waits on the network, and the builds of the clients come first).
        bool offline = false;
    };

    // One object a definition built (or tried to), in the order the builds started.
    struct Build {
        std::type_index type;
        QString qualifier;
        // The build it happened inside (its requester's), none for a request from outside.
        std::optional<std::size_t> parent;
        bool finished = false;
        bool failed = false;

        template <class T>
        [[nodiscard]] bool is(const QString& q = {}) const
        {
            return type == std::type_index(typeid(T)) && qualifier == q;
        }
    };

    RegistryTestbed();
    explicit RegistryTestbed(Options options);
    ~RegistryTestbed();
    RegistryTestbed(const RegistryTestbed&) = delete;
    RegistryTestbed& operator=(const RegistryTestbed&) = delete;

    [[nodiscard]] common::di::Registry& registry() const { return *m_registry; }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> get(const common::di::Qualifier& qualifier = {},
                                         const common::di::Parameters& params = {}) const
    {
        return m_registry->get<T>(qualifier, params);
    }

    // The attach module (the second top-level module).
    [[nodiscard]] const std::shared_ptr<const common::di::Module>& attachModule() const { return m_attach; }
    [[nodiscard]] const PlatformEdge& edge() const { return *m_edge; }
    [[nodiscard]] QString profilePath() const { return m_profile->path(); }
    [[nodiscard]] const std::shared_ptr<common::settings::ObservableSettings>& settings() const { return m_settings; }

    // Every build so far, those of the start included, in the order they started.
    [[nodiscard]] std::vector<Build> builds() const;
    // How many objects of the definition registered as T (with `qualifier`) were built.
    template <class T>
    [[nodiscard]] int builds(const QString& qualifier = {}) const
    {
        return count(std::type_index(typeid(T)), qualifier);
    }
    // The index of the first build of T's definition, if any.
    template <class T>
    [[nodiscard]] std::optional<std::size_t> firstBuild(const QString& qualifier = {}) const
    {
        return first(std::type_index(typeid(T)), qualifier);
    }
    // Whether build `index` happened inside build `ancestor` (at any depth).
    [[nodiscard]] bool inside(std::size_t index, std::size_t ancestor) const;
    // The number of builds so far, to look at the ones after a step.
    [[nodiscard]] std::size_t buildCount() const;

private:
    struct Environment;

    [[nodiscard]] int count(std::type_index type, const QString& qualifier) const;
    [[nodiscard]] std::optional<std::size_t> first(std::type_index type, const QString& qualifier) const;
    void heard(const common::di::Definition& definition, common::di::Registry::CreationStep step);
    void writeServiceSettings(const FakeService& service) const;

    std::unique_ptr<QTemporaryDir> m_profile;
    std::unique_ptr<Environment> m_environment;
    std::shared_ptr<common::settings::ObservableSettings> m_settings;
    std::unique_ptr<PlatformEdge> m_edge;
    std::shared_ptr<const common::di::Module> m_attach;
    mutable std::mutex m_buildsLock;
    std::vector<Build> m_builds;
    std::map<std::thread::id, std::vector<std::size_t>> m_open;
    std::shared_ptr<common::di::Registry> m_registry;
};

} // namespace tanvex::testbed
