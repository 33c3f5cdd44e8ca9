#include "common/core/di/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace tanvex::common::di;

namespace {

struct Task {
    virtual ~Task() = default;
    [[nodiscard]] virtual std::string name() const = 0;
};
struct Named : Task {
    explicit Named(std::string n) : n(std::move(n)) {}
    std::string name() const override { return n; }
    std::string n;
};
struct MainArt : Named {
    MainArt() : Named("MainArt") {}
};
struct Install : Named {
    Install() : Named("Install") {}
};
struct FbInit : Named {
    FbInit() : Named("FbInit") {}
};
struct Client {
    explicit Client(std::string kind) : kind(std::move(kind)) {}
    std::string kind;
};
struct Context {
    int id = 0;
};
struct ViewModel {
    explicit ViewModel(std::shared_ptr<Context> c) : context(std::move(c)) {}
    std::shared_ptr<Context> context;
};

std::vector<std::string> names(const std::vector<std::shared_ptr<Task>>& tasks)
{
    std::vector<std::string> out;
    for (const auto& t : tasks) {
        out.push_back(t->name());
    }
    return out;
}

TEST(RegistryTest, LaterDefinitionWinsAndSharedBoundKeyKeepsItsFirstPosition)
{
    auto root =
        Module::create([](Module& m) { m.single<MainArt>([] { return std::make_shared<MainArt>(); }).bind<Task>(); });
    auto analytics =
        Module::create([](Module& m) { m.single<Install>([] { return std::make_shared<Install>(); }).bind<Task>(); });
    auto utils =
        Module::create([](Module& m) { m.single<FbInit>([] { return std::make_shared<FbInit>(); }).bind<Task>(); });
    auto registry = Registry::start({root, analytics, utils});

    EXPECT_EQ(registry->get<Task>()->name(), "FbInit");
    // The shared key points to the last writer but sits where the first writer put it.
    EXPECT_EQ(names(registry->getAll<Task>()), (std::vector<std::string>{"MainArt", "FbInit", "Install"}));
    // Singletons: getAll and get hand out the same objects.
    EXPECT_EQ(registry->getAll<Task>()[1], registry->get<Task>());
    EXPECT_EQ(std::static_pointer_cast<Task>(registry->get<FbInit>()), registry->get<Task>());
}

TEST(RegistryTest, ModulesLoadDepthFirstEachOnceAtItsFirstVisit)
{
    auto leaf = Module::create([](Module&) {}); // included twice
    auto a = Module::create([&](Module& m) { m.includes(leaf); }); // includes leaf first
    auto b = Module::create([](Module&) {});
    auto shared = Module::create([&](Module& m) { m.includes(a, b); });
    auto other = Module::create([&](Module& m) { m.includes(leaf); });
    auto top = Module::create([&](Module& m) { m.includes(shared, other, leaf); });
    auto attach = Module::create([](Module&) {});
    auto registry = Registry::start({top, attach});

    const std::vector<const Module*> expected{top.get(), shared.get(), a.get(),     leaf.get(),
                                              b.get(),   other.get(),  attach.get()};
    std::vector<const Module*> actual;
    for (const auto& m : registry->loadOrder()) {
        actual.push_back(m.get());
    }
    EXPECT_EQ(actual, expected);
}

TEST(RegistryTest, CreatedAtStartSingletonsExistWhenStartReturnsInDeclarationOrder)
{
    std::vector<std::string> created;
    auto first = Module::create([&](Module& m) {
        m.single<Install>(
            [&] {
                created.push_back("Install");
                return std::make_shared<Install>();
            },
            {.createdAtStart = true});
        m.single<MainArt>(
            [&] {
                created.push_back("replaced");
                return std::make_shared<MainArt>();
            },
            {.createdAtStart = true});
        m.factory<Context>(
            [&] {
                created.push_back("factory");
                return std::make_shared<Context>();
            },
            {.createdAtStart = true});
    });
    auto second = Module::create([&](Module& m) {
        m.single<FbInit>(
            [&] {
                created.push_back("FbInit");
                return std::make_shared<FbInit>();
            },
            {.createdAtStart = true});
        // Replaces the created-at-start MainArt with a definition that is created on demand.
        m.single<MainArt>([&] {
            created.push_back("MainArt");
            return std::make_shared<MainArt>();
        });
    });
    auto registry = Registry::start({first, second});
    EXPECT_EQ(created, (std::vector<std::string>{"Install", "FbInit"}));
    (void)registry->get<MainArt>();
    EXPECT_EQ(created.back(), "MainArt");
}

TEST(RegistryTest, TheCreationListenerHearsEveryBuildWithTheBuildsItStartedInside)
{
    std::vector<std::string> heard;
    auto module = Module::create([](Module& m) {
        m.single<Install>([] { return std::make_shared<Install>(); });
        m.single<MainArt>(
            [](Registry& r) {
                (void)r.get<Install>();
                return std::make_shared<MainArt>();
            },
            {.createdAtStart = true});
        m.factory<Client>([] { return std::make_shared<Client>("plain"); }, {.qualifier = named("q")});
        m.single<FbInit>([]() -> std::shared_ptr<FbInit> { throw std::runtime_error("no"); });
    });
    auto registry = Registry::start({module}, true, [&](const Definition& d, Registry::CreationStep step) {
        const std::string name = typeName(d.primaryType()).toStdString();
        const std::string shortName = name.substr(name.rfind(':') + 1) + (d.qualifier().isEmpty() ? "" : "/q");
        const char* mark = step == Registry::CreationStep::Started ? "+"
                           : step == Registry::CreationStep::Built ? "-"
                                                                   : "!";
        heard.push_back(mark + shortName);
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"+MainArt", "+Install", "-Install", "-MainArt"}));

    heard.clear();
    (void)registry->get<Install>(); // built already: nothing to hear
    (void)registry->get<Client>(named("q"));
    (void)registry->get<Client>(named("q"));
    EXPECT_THROW((void)registry->get<FbInit>(), InstanceCreationError);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"+Client/q", "-Client/q", "+Client/q", "-Client/q", "+FbInit", "!FbInit"}));
}

TEST(RegistryTest, QualifiedDefinitionsAreSeparateKeys)
{
    auto module = Module::create([](Module& m) {
        m.single<Client>([] { return std::make_shared<Client>("plain"); });
        m.single<Client>([] { return std::make_shared<Client>("mtls"); }, {.qualifier = named("mtls")});
        m.single<Client>([] { return std::make_shared<Client>("metered"); }); // replaces the plain one
    });
    auto registry = Registry::start({module});
    EXPECT_EQ(registry->get<Client>()->kind, "metered");
    EXPECT_EQ(registry->get<Client>(named("mtls"))->kind, "mtls");
    EXPECT_THROW((void)registry->get<Client>(named("other")), NoDefinitionError);
}

TEST(RegistryTest, SingletonsAreSharedAndFactoriesAreNew)
{
    auto module = Module::create([](Module& m) {
        m.single<Install>([] { return std::make_shared<Install>(); });
        m.factory<MainArt>([] { return std::make_shared<MainArt>(); });
    });
    auto registry = Registry::start({module});
    EXPECT_EQ(registry->get<Install>(), registry->get<Install>());
    EXPECT_NE(registry->get<MainArt>(), registry->get<MainArt>());
    // One instance per registry.
    EXPECT_NE(Registry::start({module})->get<Install>(), registry->get<Install>());
}

TEST(RegistryTest, ConcurrentFirstRequestsCreateOneSingleton)
{
    std::atomic<int> creations = 0;
    auto module = Module::create([&](Module& m) {
        m.single<Install>([&] {
            ++creations;
            std::this_thread::yield();
            return std::make_shared<Install>();
        });
    });
    auto registry = Registry::start({module});
    std::vector<std::shared_ptr<Install>> got(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] { got[i] = registry->get<Install>(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(creations, 1);
    for (const auto& g : got) {
        EXPECT_EQ(g, got.front());
    }
}

TEST(RegistryTest, ParametersReachNestedLookupsOfTheSameThreadOnly)
{
    auto module = Module::create([](Module& m) {
        m.factory<ViewModel>([](Registry& r) { return std::make_shared<ViewModel>(r.get<Context>()); });
        m.factory<Client>([](Registry& r) {
            std::string seen = "none";
            std::thread other([&] {
                try {
                    (void)r.get<Context>();
                    seen = "found";
                } catch (const NoDefinitionError&) {
                    seen = "missing";
                }
            });
            other.join();
            return std::make_shared<Client>(seen);
        });
    });
    auto registry = Registry::start({module});

    auto context = std::make_shared<Context>(Context{7});
    auto vm = registry->get<ViewModel>(Parameters::of(context));
    EXPECT_EQ(vm->context, context);

    try {
        (void)registry->get<ViewModel>();
        FAIL() << "expected the lookup without parameters to fail";
    } catch (const InstanceCreationError& e) {
        EXPECT_THROW(std::rethrow_exception(e.cause()), NoDefinitionError);
    }

    EXPECT_EQ(registry->get<Client>(Parameters::of(context))->kind, "missing");
}

TEST(RegistryTest, AParameterOfARegisteredTypeBypassesTheDefinition)
{
    auto module =
        Module::create([](Module& m) { m.single<Context>([] { return std::make_shared<Context>(Context{1}); }); });
    auto registry = Registry::start({module});
    auto passed = std::make_shared<Context>(Context{2});
    EXPECT_EQ(registry->get<Context>(Parameters::of(passed)), passed);
    EXPECT_EQ(registry->get<Context>()->id, 1);
}

TEST(RegistryTest, FailedCreationStoresNothingAndRunsAgainNextTime)
{
    int attempts = 0;
    auto module = Module::create([&](Module& m) {
        m.single<Install>([&]() -> std::shared_ptr<Install> {
            if (++attempts == 1) {
                throw std::runtime_error("not yet");
            }
            return std::make_shared<Install>();
        });
    });
    auto registry = Registry::start({module});
    try {
        (void)registry->get<Install>();
        FAIL();
    } catch (const InstanceCreationError& e) {
        EXPECT_NE(std::string(e.what()).find("not yet"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Install"), std::string::npos);
    }
    EXPECT_NE(registry->get<Install>(), nullptr);
    EXPECT_EQ(attempts, 2);
}

TEST(RegistryTest, FailureOfACreatedAtStartSingletonFailsTheStart)
{
    auto module = Module::create([](Module& m) {
        m.single<Install>([]() -> std::shared_ptr<Install> { throw std::runtime_error("no"); },
                          {.createdAtStart = true});
    });
    EXPECT_THROW((void)Registry::start({module}), InstanceCreationError);
}

TEST(RegistryTest, RepeatedKeyFailsOnlyWhenOverridingIsDisallowed)
{
    auto a = Module::create([](Module& m) { m.single<Install>([] { return std::make_shared<Install>(); }); });
    auto b = Module::create([](Module& m) { m.single<Install>([] { return std::make_shared<Install>(); }); });
    EXPECT_NO_THROW((void)Registry::start({a, b}));
    EXPECT_THROW((void)Registry::start({a, b}, false), DefinitionOverrideError);
}

TEST(RegistryTest, MissingDefinitionNamesTheType)
{
    auto registry = Registry::start({});
    try {
        (void)registry->get<Context>(named("q"));
        FAIL();
    } catch (const NoDefinitionError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Context"), std::string::npos);
        EXPECT_NE(what.find("'q'"), std::string::npos);
    }
}

TEST(RegistryTest, DependencyCycleIsAnErrorNotAHang)
{
    struct A {};
    auto module = Module::create([](Module& m) {
        m.single<A>([](Registry& r) {
            (void)r.get<A>();
            return std::make_shared<A>();
        });
    });
    auto registry = Registry::start({module});
    EXPECT_THROW((void)registry->get<A>(), InstanceCreationError);
}

} // namespace
