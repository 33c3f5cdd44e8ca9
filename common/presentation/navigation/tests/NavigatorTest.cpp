/*
 * Runs a TanvexNavigator against a child stack and two child slots and checks which configurations
 * stay, which view models survive and which callbacks fire. A command goes into the navigator and
 * on to one of the shared navigation objects; the stack or slot built on that same object then
 * makes, moves or ends its children, and the checks read the result from its current(). Tests that
 * use the fixture's navigator call build first, since until then it and its containers are null
 * pointers. Where pop events or a suspended wait matter, a test runs processEvents before it looks
 * at the outcome.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/navigation/NavigationKeys.h"
#include "common/presentation/navigation/Navigator.h"
#include "tests/support/CaseText.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::navigation;
using component::Lifecycle;

namespace {

// A screen is known by its name; `tag` tells equal configurations apart in tests.
struct Screen {
    // The strings are taken by value and moved in, so a caller can pass temporaries or literals
    // without a further copy.
    Screen(QString n, QString vm, int t) : name(std::move(n)), vmClass(std::move(vm)), tag(t) {}
    QString name;
    // Picks the view model the fixture's factory makes: "Q", "SubP" or "Fail" are special, and any
    // other text gives a VmP.
    QString vmClass;
    int tag = 0;
    virtual ~Screen() = default;
    // Compares the name alone, so screen("A", "P", 1) equals screen("A"). Tests rely on this to
    // hand in an equal but distinguishable configuration; adding tag or vmClass here would turn
    // those pairs into different screens.
    virtual bool operator==(const Screen& other) const { return name == other.name; }
    [[nodiscard]] QString toString() const { return name; }
};

struct PopUp : PopUpPriority, PopUpDismissable {
    QString name;
    explicit PopUp(QString n) : name(std::move(n)) {}
    // The dynamic type counts as well as the name: a plain PopUp named "Logout" is not equal to a
    // LogoutPopUp. typeid sees the derived type because the class has virtual functions.
    virtual bool operator==(const PopUp& other) const { return typeid(*this) == typeid(other) && name == other.name; }
    [[nodiscard]] QString toString() const { return name; }
    // The ordinary level that subclasses inherit unless they override it. The overrides in this
    // file span 0 to 3, which gives the priority cases something below, equal to and above it.
    [[nodiscard]] int priority() const override { return 1; }
    [[nodiscard]] bool outsideDismissable() const override { return true; }
};
struct NoInternetPopUp : PopUp {
    NoInternetPopUp() : PopUp(QStringLiteral("NoInternet")) {}
    [[nodiscard]] int priority() const override { return 2; }
    [[nodiscard]] bool outsideDismissable() const override { return false; }
};
struct ForceUpdatePopUp : PopUp {
    ForceUpdatePopUp() : PopUp(QStringLiteral("ForceUpdate")) {}
    [[nodiscard]] int priority() const override { return 3; }
    [[nodiscard]] bool outsideDismissable() const override { return false; }
};
struct LogoutPopUp : PopUp {
    LogoutPopUp() : PopUp(QStringLiteral("Logout")) {}
};
// Ranks below an ordinary pop-up, to tell "lower than what is shown" apart from "nothing is
// shown".
struct ZeroPopUp : PopUp {
    ZeroPopUp() : PopUp(QStringLiteral("Zero")) {}
    [[nodiscard]] int priority() const override { return 0; }
};

struct Modal {
    explicit Modal(QString n = {}) : name(std::move(n)) {}
    QString name;
    virtual ~Modal() = default;
    // Unlike PopUp, this ignores the dynamic type, so a Modal and an OtherModal with the same name
    // are equal.
    virtual bool operator==(const Modal& other) const { return name == other.name; }
    [[nodiscard]] QString toString() const { return name; }
};
// Adds nothing but a distinct type, which is what dismissModalWithType needs to be tested against.
// Its name stays empty through Modal's default argument.
struct OtherModal : Modal {};

// View models of two classes; each records its context's life cycle.
class TestVM : public QObject {
public:
    explicit TestVM(std::shared_ptr<component::ComponentContext> c) : context(std::move(c)) {}
    // Holding the context here keeps the life cycle readable for as long as a test holds the view
    // model, even after the stack or slot has dropped the child.
    std::shared_ptr<component::ComponentContext> context;
    [[nodiscard]] Lifecycle::State state() const { return context->lifecycle()->state(); }
};
// VmP and VmQ are siblings, so a search for one never matches the other; VmSubP below is also a
// VmP.
class VmP : public TestVM {
public:
    using TestVM::TestVM;
};
class VmQ : public TestVM {
public:
    using TestVM::TestVM;
};
class VmSubP : public VmP {
public:
    using VmP::VmP;
};

// Makes a fresh object on each call. Two calls with the same name therefore give equal
// configurations at different addresses, and tests that match them are comparing values, not
// pointers.
std::shared_ptr<const Screen> screen(const QString& name, const QString& vm = QStringLiteral("P"), int tag = 0)
{
    return std::make_shared<const Screen>(name, vm, tag);
}

QStringList names(const std::vector<ConfigPtr<Screen>>& configs)
{
    QStringList out;
    for (const auto& c : configs) {
        out << c->name;
    }
    return out;
}

using Nav = TanvexNavigator<Screen, PopUp, Modal>;

class NavigatorTest : public ::testing::Test {
protected:
    // Creates the navigator first and the containers after it. This order works because the
    // navigator gets functions that look up the containers rather than the containers themselves;
    // nothing may call them until the pointers below are filled.
    void build(std::vector<ConfigPtr<Screen>> initial)
    {
        // Children take their state from the root, so without this the checks that expect Resumed
        // for the top screen or the shown pop-up would fail.
        rootLifecycle->onResume();
        navigator = std::make_unique<Nav>([this] { return stack.get(); }, [this] { return modal.get(); },
                                          [this] { return popUp.get(); }, stackNav, modalNav, popUpNav, *scope);
        // One factory serves all three containers. It captures this, and each container keeps a
        // copy of it, so it can still run long after build has returned.
        auto factory = [this](const auto&, std::shared_ptr<component::ComponentContext> ctx, const QString& vm) {
            // Counted before the possible throw, so created includes failed attempts while made
            // holds successes alone. With A, B and X made and Y failing, created is 4 and
            // made.size() is 3.
            ++created;
            std::shared_ptr<TestVM> out;
            if (vm == QStringLiteral("Fail")) {
                throw std::runtime_error("no view model");
            }
            if (vm == QStringLiteral("Q")) {
                out = std::make_shared<VmQ>(std::move(ctx));
            } else if (vm == QStringLiteral("SubP")) {
                out = std::make_shared<VmSubP>(std::move(ctx));
            } else {
                out = std::make_shared<VmP>(std::move(ctx));
            }
            // A second owner for every view model, which lets a test read the state of one that
            // was already removed from its container.
            made.push_back(out);
            return std::shared_ptr<QObject>(out);
        };
        stack = std::make_unique<ChildStack<Screen>>(root, navigator_as_stack(), screenStackKey(), std::move(initial),
                                                     [factory](const ConfigPtr<Screen>& c, auto ctx) {
                                                         return factory(c, std::move(ctx), c->vmClass);
                                                     });
        // Pop-ups have no vmClass, so the name "Broken" is the switch that makes the factory
        // throw.
        popUp = std::make_unique<ChildSlot<PopUp>>(root, popUpNav, popUpSlotKey(), [factory](const auto& c, auto ctx) {
            return factory(c, std::move(ctx),
                           c->name == QStringLiteral("Broken") ? QStringLiteral("Fail") : QStringLiteral("P"));
        });
        modal = std::make_unique<ChildSlot<Modal>>(root, modalNav, modalSlotKey(), [factory](const auto& c, auto ctx) {
            return factory(c, std::move(ctx), QStringLiteral("P"));
        });
    }
    std::shared_ptr<StackNavigation<Screen>> navigator_as_stack() { return stackNav; }

    // Call this before the back operation under test: an event sent while nobody collects is lost,
    // not replayed.
    void collectPopEvents()
    {
        scope->launch(navigator->popEvents().collect([this](PopEvent<Screen> e) { popEvents.push_back(e); }));
    }

    [[nodiscard]] QStringList stackNames() const { return names(stack->current().configurations()); }
    // Index 0 is the bottom of the stack. at() throws std::out_of_range on a bad index, so a stack
    // shorter than expected fails the test instead of reading past the end.
    [[nodiscard]] std::shared_ptr<QObject> vmAt(std::size_t i) const { return stack->current().items.at(i).instance; }
    // Returns "-" for an empty slot, so a single string comparison covers both "which one" and
    // "none"; no pop-up may use that name.
    [[nodiscard]] QString shownPopUp() const
    {
        const auto& c = popUp->current().child;
        return c ? c->configuration->name : QStringLiteral("-");
    }

    // Members are destroyed in reverse order: the containers go first, then the navigator, then
    // the navigation objects and the root, and last the scope and clock. Keep scope above
    // navigator, which is built with a reference to what it owns.
    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<component::LifecycleRegistry> rootLifecycle = std::make_shared<component::LifecycleRegistry>();
    std::shared_ptr<component::ComponentContext> root =
        std::make_shared<component::DefaultComponentContext>(rootLifecycle);
    std::shared_ptr<SimpleStackNavigation<Screen>> stackNav = std::make_shared<SimpleStackNavigation<Screen>>();
    std::shared_ptr<SimpleSlotNavigation<PopUp>> popUpNav = std::make_shared<SimpleSlotNavigation<PopUp>>();
    std::shared_ptr<SimpleSlotNavigation<Modal>> modalNav = std::make_shared<SimpleSlotNavigation<Modal>>();
    std::unique_ptr<Nav> navigator;
    std::unique_ptr<ChildStack<Screen>> stack;
    std::unique_ptr<ChildSlot<PopUp>> popUp;
    std::unique_ptr<ChildSlot<Modal>> modal;
    std::vector<PopEvent<Screen>> popEvents;
    std::vector<std::shared_ptr<TestVM>> made;
    int created = 0;
};

// --- screen stack ---

TEST_F(NavigatorTest, PushMovesAnEqualEntryToTheTopKeepingItsViewModel)
{
    // With A at index 1, pushing an equal A gives [main, B, A]. The old A is moved, not
    // duplicated: its view model is now at index 2 and created stays at 3.
    build({screen("main"), screen("A"), screen("B")});
    const auto vmA = vmAt(1);
    const int before = created;
    navigator->push(screen("A", "P", 1));
    EXPECT_EQ(stackNames(), QStringList({"main", "B", "A"}));
    EXPECT_EQ(stack->current().active().configuration->tag, 1); // the new configuration is shown
    EXPECT_EQ(vmAt(2), vmA);
    EXPECT_EQ(created, before);
    EXPECT_EQ(std::static_pointer_cast<TestVM>(vmAt(2))->state(), Lifecycle::State::Resumed);
    // Index 1 is now B, the former top. Being covered takes it from Resumed down to Created but
    // does not destroy it.
    EXPECT_EQ(std::static_pointer_cast<TestVM>(vmAt(1))->state(), Lifecycle::State::Created);
}

TEST_F(NavigatorTest, PushOfTheTopLeavesTheStackAsItWasAndANewScreenIsAppended)
{
    build({screen("A"), screen("B")});
    const auto vmB = vmAt(1);
    // Equal to the current top, so there is nothing to move and the view model stays. C on the
    // next push matches no entry and grows the stack from 2 to 3.
    navigator->push(screen("B"));
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    EXPECT_EQ(vmAt(1), vmB);
    navigator->push(screen("C"));
    EXPECT_EQ(stackNames(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(navigator->stackSize(), 3);
}

TEST_F(NavigatorTest, RemovedScreensAreDestroyed)
{
    build({screen("A"), screen("B")});
    // Taken before the replacement, since B can no longer be reached through the stack afterwards.
    const auto vmB = std::static_pointer_cast<TestVM>(vmAt(1));
    navigator->replaceStackWith(screen("C"));
    EXPECT_EQ(stackNames(), QStringList({"C"}));
    EXPECT_EQ(vmB->state(), Lifecycle::State::Destroyed);
}

TEST_F(NavigatorTest, ReplaceStackSetsExactlyTheList)
{
    build({screen("A")});
    // A is not in the list, so it does not survive: the list replaces the stack and is not merged
    // with it.
    navigator->replaceStack({screen("X"), screen("Y"), screen("Z")});
    EXPECT_EQ(stackNames(), QStringList({"X", "Y", "Z"}));
}

TEST_F(NavigatorTest, AStackThatWouldBeEmptyOrHoldTwinsIsRefusedAndUnchanged)
{
    build({screen("A"), screen("B")});
    // Two rules of the stack are checked, that it holds at least one screen and that no two
    // entries are equal. Both violations surface as std::logic_error to the caller, before any
    // entry has changed.
    EXPECT_THROW(navigator->replaceStack({}), std::logic_error);
    EXPECT_THROW(navigator->replaceStack({screen("X"), screen("X")}), std::logic_error);
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    navigator->push(screen("C")); // the navigation still works afterwards
    EXPECT_EQ(stackNames(), QStringList({"A", "B", "C"}));
}

TEST_F(NavigatorTest, AScreenThatCannotBeMadeLeavesTheStackAsItWas)
{
    build({screen("A"), screen("B")});
    const auto vmA = vmAt(0);
    const auto vmB = vmAt(1);
    // The number of entries the root would save now. A context left registered by the failed
    // attempt would show up as a larger number later.
    const std::size_t savedBefore = root->stateKeeper()->save().size();
    // X is made before Y fails: X goes again, A and B stay with their view models.
    EXPECT_THROW(navigator->replaceStack({screen("A"), screen("X"), screen("Y", "Fail")}), std::runtime_error);
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    EXPECT_EQ(vmAt(0), vmA);
    EXPECT_EQ(vmAt(1), vmB);
    // A and B from build plus X. Y threw before it could be added.
    ASSERT_EQ(made.size(), 3u);
    // The last one made is X. It had been created for a stack that never came to be, so it has to
    // be ended and not just forgotten.
    EXPECT_EQ(made.back()->state(), Lifecycle::State::Destroyed); // X
    EXPECT_EQ(std::static_pointer_cast<TestVM>(vmB)->state(), Lifecycle::State::Resumed);
    EXPECT_EQ(root->stateKeeper()->save().size(), savedBefore); // no context left behind
    navigator->push(screen("C"));
    EXPECT_EQ(stackNames(), QStringList({"A", "B", "C"}));
}

// From [A, B, C] the result is [B]: the entries below and above the match are both removed, unlike
// with push, which keeps them.
TEST_F(NavigatorTest, BringToFrontOrPushKeepsTheExistingEntry)
{
    build({screen("A"), screen("B", "P", 7), screen("C")});
    const auto vmB = vmAt(1);
    std::vector<int> handed;
    navigator->bringToFrontOrPush<Screen>(screen("B"), [&](const auto& c) { handed.push_back(c->tag); });
    EXPECT_EQ(stackNames(), QStringList({"B"}));
    EXPECT_EQ(vmAt(0), vmB);
    // The callback receives the configuration already in the stack, tag 7, and not the argument,
    // whose tag is 0. The caller can use it to pass new data to the existing screen.
    EXPECT_EQ(handed, std::vector<int>{7});
}

// Without a match, A and C are still removed and B is built anew. The callback stays silent
// because there is no existing entry to hand over.
TEST_F(NavigatorTest, BringToFrontOrPushMakesANewEntryWhenAbsent)
{
    build({screen("A"), screen("C")});
    const int before = created;
    bool called = false;
    navigator->bringToFrontOrPush<Screen>(screen("B"), [&](const auto&) { called = true; });
    EXPECT_EQ(stackNames(), QStringList({"B"}));
    EXPECT_EQ(created, before + 1);
    EXPECT_FALSE(called);
}

TEST_F(NavigatorTest, OnBackRemovesTheTopAndReportsBeforeAndAfter)
{
    build({screen("A"), screen("B")});
    collectPopEvents();
    navigator->onBack();
    // Lets the collector run; popEvents is read only after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(stackNames(), QStringList({"A"}));
    ASSERT_EQ(popEvents.size(), 1U);
    EXPECT_EQ(names(popEvents[0].before), QStringList({"A", "B"}));
    EXPECT_EQ(names(popEvents[0].after), QStringList({"A"}));
    EXPECT_EQ(popEvents[0].toString(), QStringLiteral("PopEvent(before=[A, B], after=[A])"));
}

// The last screen cannot be popped, but the request is still announced. A collector can recognise
// this case by before and after being equal.
TEST_F(NavigatorTest, OnBackOnTheLastScreenKeepsItAndStillReports)
{
    build({screen("A")});
    const auto vmA = vmAt(0);
    collectPopEvents();
    navigator->onBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(stackNames(), QStringList({"A"}));
    EXPECT_EQ(vmAt(0), vmA);
    ASSERT_EQ(popEvents.size(), 1U);
    // The expected event is built from new Screen objects, so this also exercises PopEvent's
    // equality by value.
    EXPECT_EQ(popEvents[0], (PopEvent<Screen>{{screen("A")}, {screen("A")}}));
}

// The order of calls is the point here: onBack comes first and the collector second. The event
// from [A, B] to [A] is gone by then, although the pop itself took place.
TEST_F(NavigatorTest, OnBackWithoutCollectorsDropsTheEventAndLeavesPopUpsAlone)
{
    build({screen("A"), screen("B")});
    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    navigator->onBack();
    collectPopEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(popEvents.empty());
    EXPECT_EQ(stackNames(), QStringList({"A"}));
    EXPECT_EQ(shownPopUp(), QStringLiteral("Logout"));
}

// For VmP the highest match is C, already on top, so nothing is removed and the callback gets
// false. For VmQ the highest match is B, so C is removed and the callback gets true.
TEST_F(NavigatorTest, PopToGoesBackToTheHighestViewModelOfTheClass)
{
    build({screen("A", "P"), screen("B", "Q"), screen("C", "P")});
    std::vector<bool> reports;
    navigator->popTo<VmP>([&](bool changed) { reports.push_back(changed); });
    EXPECT_EQ(stackNames(), QStringList({"A", "B", "C"}));
    navigator->popTo<VmQ>([&](bool changed) { reports.push_back(changed); });
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(NavigatorTest, PopToMatchesSubclasses)
{
    // The two VmQ entries lie above A and are not of the class asked for, so both are removed.
    build({screen("A", "SubP"), screen("B", "Q"), screen("C", "Q")});
    bool called = false;
    navigator->popTo<VmSubP>([&](bool) { called = true; });
    EXPECT_EQ(stackNames(), QStringList({"A"}));
    EXPECT_TRUE(called);
}

// The callback is not called at all when no entry matches. A call with false means something else:
// a match was found but was already on top.
TEST_F(NavigatorTest, PopToWithoutAMatchDoesNothing)
{
    build({screen("A", "Q"), screen("B", "Q")});
    bool called = false;
    navigator->popTo<VmP>([&](bool) { called = true; });
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    EXPECT_FALSE(called);
}

TEST_F(NavigatorTest, NavigateAndSubscribeForwardToTheStackNavigation)
{
    build({screen("A")});
    int seen = 0;
    // Returns a function that ends the subscription. The count stays at 1 after the later onBack,
    // which shows that the function took effect.
    auto unsubscribe = navigator->subscribe([&](const auto&) { ++seen; });
    navigator->navigate(
        [](const auto& s) {
            // The transformer works on a copy and returns the wanted stack; the list passed in is
            // const.
            auto out = s;
            out.push_back(screen("B"));
            return out;
        },
        {});
    EXPECT_EQ(stackNames(), QStringList({"A", "B"}));
    EXPECT_EQ(seen, 1);
    unsubscribe();
    navigator->onBack();
    EXPECT_EQ(seen, 1);
}

// The completion callback starts another navigation while the first is still reporting. C ends up
// above B, so the inner push worked on the finished result of the outer one and neither was lost.
TEST_F(NavigatorTest, ANavigationFromACompletionCallbackRunsAfterTheFirst)
{
    build({screen("A")});
    navigator->navigate(
        [](const auto& s) {
            auto out = s;
            out.push_back(screen("B"));
            return out;
        },
        [this](const auto&, const auto&) { navigator->push(screen("C")); });
    EXPECT_EQ(stackNames(), QStringList({"A", "B", "C"}));
}

// This test does without build and makes its own navigator and stack on the fixture's navigation
// objects.
TEST_F(NavigatorTest, TheStackIsResolvedOnFirstUseOnly)
{
    int resolved = 0;
    // Declared before nav, whose function refers to it, so it outlives nav. It is still null while
    // nav is constructed.
    std::unique_ptr<ChildStack<Screen>> late;
    Nav nav(
        [&] {
            ++resolved;
            return late.get();
        },
        [] { return nullptr; }, [] { return nullptr; }, stackNav, modalNav, popUpNav, *scope);
    EXPECT_EQ(resolved, 0);
    late = std::make_unique<ChildStack<Screen>>(root, stackNav, screenStackKey(),
                                                std::vector<ConfigPtr<Screen>>{screen("A")}, [](const auto&, auto ctx) {
                                                    return std::make_shared<VmP>(std::move(ctx));
                                                });
    EXPECT_EQ(nav.stackSize(), 1);
    nav.push(screen("B"));
    EXPECT_EQ(nav.stackSize(), 2);
    // Three calls have gone through nav, yet the function ran once, so the pointer is remembered.
    // Replacing the stack behind a navigator that has already been used would not be noticed.
    EXPECT_EQ(resolved, 1);
}

TEST_F(NavigatorTest, ScreensEndWithTheRoot)
{
    build({screen("A"), screen("B")});
    // A is the covered screen, so this checks that the end of the root reaches every level and not
    // just the top.
    const auto vmA = std::static_pointer_cast<TestVM>(vmAt(0));
    rootLifecycle->onDestroy();
    EXPECT_EQ(vmA->state(), Lifecycle::State::Destroyed);
}

// --- pop-up slot ---

struct PriorityCase {
    // Becomes the test's name suffix, so it must be unique and limited to letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // May be null, meaning the slot starts empty. The second function is called without a check
    // and must be set.
    std::function<std::shared_ptr<const PopUp>()> first;
    std::function<std::shared_ptr<const PopUp>()> second;
    const char* shownAfter;
    // Whether the callback of the second request runs. A dropped request stays silent, so a caller
    // cannot take it for shown.
    bool secondCompletes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PriorityCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PriorityCase& c, std::ostream* os)
{
    *os << c.name << ", shows " << c.shownAfter;
}

class PopUpPriorityTest : public NavigatorTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PopUpPriorityTest, ALowerPriorityIsDroppedAnEqualOrHigherReplaces)
{
    build({screen("main")});
    const auto& c = GetParam();
    if (c.first) {
        navigator->showPopUp(c.first());
    }
    bool completed = false;
    navigator->showPopUp(c.second(), [&] { completed = true; });
    EXPECT_EQ(shownPopUp(), QString::fromLatin1(c.shownAfter));
    EXPECT_EQ(completed, c.secondCompletes);
}

// The priorities in play are Zero 0, Logout and Rate 1, NoInternet 2 and ForceUpdate 3. Logout (1)
// over NoInternet (2) is dropped, Logout over Rate (1 and 1) replaces. The two Zero cases show
// that an empty slot accepts any priority, even 0, while a shown pop-up of 1 keeps it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopUpPriorityTest,
    ::testing::Values(
        PriorityCase{"NoInternetThenLogout", [] { return std::make_shared<NoInternetPopUp>(); },
                     [] { return std::make_shared<LogoutPopUp>(); }, "NoInternet", false},
        PriorityCase{"NoInternetThenForceUpdate", [] { return std::make_shared<NoInternetPopUp>(); },
                     [] { return std::make_shared<ForceUpdatePopUp>(); }, "ForceUpdate", true},
        PriorityCase{"ForceUpdateThenNoInternet", [] { return std::make_shared<ForceUpdatePopUp>(); },
                     [] { return std::make_shared<NoInternetPopUp>(); }, "ForceUpdate", false},
        PriorityCase{"EqualPriorityReplaces", [] { return std::make_shared<PopUp>(QStringLiteral("Rate")); },
                     [] { return std::make_shared<LogoutPopUp>(); }, "Logout", true},
        PriorityCase{"ZeroOnAnEmptySlotIsShown", nullptr, [] { return std::make_shared<ZeroPopUp>(); }, "Zero", true},
        PriorityCase{"ZeroOverAnOrdinaryIsDropped", [] { return std::make_shared<LogoutPopUp>(); },
                     [] { return std::make_shared<ZeroPopUp>(); }, "Logout", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Traced by priority: 2 is shown, 1 is dropped, 3 replaces 2, and the next 2 is dropped.
// Dismissing then leaves the slot empty, so neither the replaced nor the dropped pop-ups were
// queued behind the shown one.
TEST_F(NavigatorTest, NoInternetStaysThroughLogoutAndLaterNoInternetAfterForceUpdateIsDropped)
{
    build({screen("main")});
    navigator->showPopUp(std::make_shared<NoInternetPopUp>());
    bool logoutDone = false;
    navigator->showPopUp(std::make_shared<LogoutPopUp>(), [&] { logoutDone = true; });
    EXPECT_EQ(shownPopUp(), QStringLiteral("NoInternet"));
    navigator->showPopUp(std::make_shared<ForceUpdatePopUp>());
    navigator->showPopUp(std::make_shared<NoInternetPopUp>());
    EXPECT_EQ(shownPopUp(), QStringLiteral("ForceUpdate"));
    navigator->dismissPopUp();
    EXPECT_EQ(shownPopUp(), QStringLiteral("-"));
    EXPECT_FALSE(logoutDone); // a dropped request is never retried
}

TEST_F(NavigatorTest, ShowingAnEqualPopUpKeepsItsViewModelAnotherDestroysIt)
{
    build({screen("main")});
    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    const auto vm = std::static_pointer_cast<TestVM>(popUp->current().child->instance);
    // A different object but an equal value, so the child is kept rather than rebuilt.
    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    EXPECT_EQ(popUp->current().child->instance, vm);
    // Same priority as Logout, so it is let in, but it is not equal, so the old child ends.
    navigator->showPopUp(std::make_shared<PopUp>(QStringLiteral("Rate")));
    EXPECT_EQ(vm->state(), Lifecycle::State::Destroyed);
}

TEST_F(NavigatorTest, APopUpThatCannotBeMadeLeavesTheShownOne)
{
    build({screen("main")});
    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    const auto vm = std::static_pointer_cast<TestVM>(popUp->current().child->instance);
    // "Broken" has priority 1, like Logout, so it passes the priority check and the failure comes
    // from the factory. The exception reaches the caller.
    EXPECT_THROW(navigator->showPopUp(std::make_shared<PopUp>(QStringLiteral("Broken"))), std::runtime_error);
    EXPECT_EQ(shownPopUp(), QStringLiteral("Logout"));
    EXPECT_EQ(popUp->current().child->instance, vm);
    EXPECT_EQ(vm->state(), Lifecycle::State::Resumed);
    // The slot must still work after the failure, and the kept view model must end in the normal
    // way.
    navigator->dismissPopUp();
    EXPECT_EQ(vm->state(), Lifecycle::State::Destroyed);
}

TEST_F(NavigatorTest, AChildsBackCallbackLivesAsLongAsTheChildEvenWhenItsComponentKeepsNoContext)
{
    build({screen("main")});
    // A slot whose component is a plain object: only its back callback holds on to the context.
    auto nav = std::make_shared<SimpleSlotNavigation<PopUp>>();
    auto slot = std::make_unique<ChildSlot<PopUp>>(root, nav, QStringLiteral("bare"),
                                                   [](const auto&, std::shared_ptr<component::ComponentContext> ctx) {
                                                       // The context pointer is gone once this function
                                                       // returns, as a plain QObject has no place for it.
                                                       // If the callback did not keep the context alive,
                                                       // its registration would end at once.
                                                       ctx->backHandler()->registerCallback(
                                                           std::make_shared<component::BackCallback>([] {}));
                                                       return std::make_shared<QObject>();
                                                   });
    // False here shows that what build created enables nothing on the root, so the true below
    // comes from the new child's callback alone.
    EXPECT_FALSE(root->backHandler()->isEnabled());
    nav->activate(std::make_shared<LogoutPopUp>());
    EXPECT_TRUE(root->backHandler()->isEnabled());
    // The other half of the rule: the callback must not outlive its child, or the root would go on
    // claiming back presses for a pop-up that is gone.
    nav->dismiss();
    EXPECT_FALSE(root->backHandler()->isEnabled());
}

TEST_F(NavigatorTest, DismissPopUpWithTypeOnlyDismissesThatTypeOrItsSubtypes)
{
    build({screen("main")});
    navigator->dismissPopUpWithType<LogoutPopUp>(); // empty slot stays empty
    EXPECT_EQ(shownPopUp(), QStringLiteral("-"));
    navigator->showPopUp(std::make_shared<NoInternetPopUp>());
    // The type argument protects against closing the wrong pop-up: if another one has taken the
    // slot in the meantime, the call does nothing.
    navigator->dismissPopUpWithType<LogoutPopUp>();
    EXPECT_EQ(shownPopUp(), QStringLiteral("NoInternet"));
    navigator->dismissPopUpWithType<PopUp>(); // a supertype
    EXPECT_EQ(shownPopUp(), QStringLiteral("-"));
}

TEST_F(NavigatorTest, AwaitPopUpDismissedReturnsAtOnceOrWhenTheSlotEmpties)
{
    build({screen("main")});
    bool done = false;
    scope->launch([&]() -> Task<void> {
        co_await navigator->awaitPopUpDismissed();
        done = true;
    });
    // Checked without processEvents, so launch runs the coroutine right away and waiting on an
    // empty slot does not suspend it.
    EXPECT_TRUE(done);

    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    done = false;
    auto job = scope->launch([&]() -> Task<void> {
        co_await navigator->awaitPopUpDismissed();
        done = true;
    });
    // Equal priority, so it takes the slot. A waiter that woke on any change of the child, and not
    // just on an empty slot, would fail the next check.
    navigator->showPopUp(std::make_shared<PopUp>(QStringLiteral("Rate"))); // replaced, not empty
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    navigator->dismissPopUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(done);
}

TEST_F(NavigatorTest, AwaitPopUpDismissedCanBeCancelled)
{
    build({screen("main")});
    navigator->showPopUp(std::make_shared<LogoutPopUp>());
    bool done = false;
    auto job = scope->launch([&]() -> Task<void> {
        co_await navigator->awaitPopUpDismissed();
        done = true;
    });
    // Cancelled while the pop-up is still shown, so the coroutine is suspended in the wait. The
    // later dismissal must not resume it; events are processed after both steps so that a late
    // wake-up would be seen.
    job.cancel();
    QCoreApplication::processEvents();
    navigator->dismissPopUp();
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
}

// --- modal slot ---

TEST_F(NavigatorTest, ModalOperations)
{
    build({screen("main")});
    auto shown = [this] {
        return modal->current().child ? modal->current().child->configuration->name : QStringLiteral("-");
    };
    bool done = false;
    scope->launch([&]() -> Task<void> {
        co_await navigator->awaitModalDismissed();
        done = true;
    });
    EXPECT_TRUE(done);
    navigator->showModal(std::make_shared<Modal>(QStringLiteral("one")));
    // Modals have no priority, so a later one replaces the shown one unconditionally.
    navigator->showModal(std::make_shared<Modal>(QStringLiteral("two")));
    EXPECT_EQ(shown(), QStringLiteral("two"));
    // The shown modal is a plain Modal, not an OtherModal, so it stays. The call with Modal
    // further down matches, empties the slot and wakes the waiter.
    navigator->dismissModalWithType<OtherModal>();
    EXPECT_EQ(shown(), QStringLiteral("two"));
    done = false;
    scope->launch([&]() -> Task<void> {
        co_await navigator->awaitModalDismissed();
        done = true;
    });
    navigator->dismissModalWithType<Modal>();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringLiteral("-"));
    EXPECT_TRUE(done);
    navigator->showModal(std::make_shared<Modal>(QStringLiteral("three")));
    navigator->dismissModal();
    EXPECT_EQ(shown(), QStringLiteral("-"));
}

} // namespace
