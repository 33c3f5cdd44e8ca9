// The support rows of the module tree: what each request yields, shared or new.
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/support/SupportNavigationCoreImpl.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/faq/viewmodels/FaqVMImpl.h"
#include "app/ui/support/new_message/SupportNewMessageVM.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVMImpl.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepositoryImpl.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/messages/SupportRepositoryImpl.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"
#include "common/features/support/navigator/SupportReadiness.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/ui/support/SupportCoreImpl.h"
#include "common/ui/support/SupportInitializer.h"
#include "common/ui/support/SupportNavigatorImpl.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tanvex::app::di {
namespace {

using namespace common;
using testbed::RegistryTestbed;

// Checks which support objects the registry shares, which it makes anew for each request, and
// which concrete class stands behind each interface. The is() helper compares the exact dynamic
// type, so unlike a dynamic_cast it rejects a class derived from the expected one, and it gives
// false for null. Tests pass the navigator, and a context where needed, through the fixture's
// request(), then compare pointers from repeated requests: equal ones mean a shared object,
// different ones a new object each time.
template <class T, class B>
bool is(const std::shared_ptr<B>& object)
{
    return object && typeid(*object) == typeid(T);
}

class SupportWiringTest : public ::testing::Test {
protected:
    // What the child resolver passes: the root's navigator (and a view model's context).
    [[nodiscard]] common::di::Parameters request(bool withContext = false) const
    {
        common::di::Parameters p;
        p.add<navigation::TanvexNavigator>(harness.navigator);
        // Only the new-message pop-up asks for this stub context. The FAQ and questionnaire
        // requests leave the flag off, because they add a child context of the harness's root
        // themselves.
        if (withContext) {
            p.add<component::ComponentContext>(component::contextStub());
        }
        return p;
    }

    RegistryTestbed bed;
    navigation::testing::RouteHarness harness{{std::make_shared<const navigation::WWRootArgs>(QStringList{})}};
};

TEST_F(SupportWiringTest, TheScreensCoreIsTheAppsOverTheRequestersNavigator)
{
    const auto core = bed.get<support::SupportNavigatorCore>({}, request());
    ASSERT_TRUE(is<ui::support::SupportNavigationCoreImpl>(core));
    // The first core is still held while the second is made, so the two can't have the same
    // address by chance.
    EXPECT_NE(core, bed.get<support::SupportNavigatorCore>({}, request()));
    // The pop-up is looked for in the harness, so this shows that the core really drives the
    // navigator that came with the request and not one of its own.
    core->openCantGoToSupportPopUp();
    EXPECT_NE(harness.popUp(), nullptr);
}

TEST_F(SupportWiringTest, EveryConsumerGetsANavigatorAndADeskOfItsOwnOverOneReadinessAndQuestionnaire)
{
    const auto first = bed.get<support::SupportNavigator>({}, request());
    const auto second = bed.get<support::SupportNavigator>({}, request());
    EXPECT_TRUE(is<support::SupportNavigatorImpl>(first));
    EXPECT_NE(first, second);
    EXPECT_TRUE(is<support::SupportCoreImpl>(bed.get<support::SupportCore>()));
    // Both temporaries live until the end of the full expression, so the two desks exist together
    // and the comparison of their addresses is meaningful.
    EXPECT_NE(bed.get<support::SupportCore>(), bed.get<support::SupportCore>());
    EXPECT_EQ(bed.get<support::SupportReadiness>(), bed.get<support::SupportReadiness>());
    // No start-up task has been run in this test, so the shared readiness is still at its initial
    // false.
    EXPECT_FALSE(bed.get<support::SupportReadiness>()->isReady());
    EXPECT_TRUE(is<support::SupportRepositoryImpl>(bed.get<support::SupportRepository>()));
    EXPECT_NE(bed.get<support::SupportRepository>(), bed.get<support::SupportRepository>());
}

TEST_F(SupportWiringTest, TheQuestionnaireAndTheInitializerAreTheStartUpTasksThemselves)
{
    const auto tasks = bed.registry().getAll<utils::StartUpTask>();
    // The cast to the implementation is needed for the search below, which has to view this object
    // as a StartUpTask; it gives null if the registry returned some other class.
    const auto questionnaire = std::dynamic_pointer_cast<questionnaire::SupportQuestionnaireRepositoryImpl>(
        bed.get<questionnaire::SupportQuestionnaireRepository>());
    const auto initializer = bed.get<support::SupportInitializer>();
    ASSERT_TRUE(questionnaire && initializer);
    EXPECT_EQ(bed.get<questionnaire::SupportQuestionnaireRepository>(),
              bed.get<questionnaire::SupportQuestionnaireRepository>());
    // The list holds StartUpTask pointers, so the object is converted to that base first and then
    // compared by address. Finding it proves that the task to be run and the repository handed to
    // consumers are one object; a second instance would run its start-up work where no consumer
    // sees the result.
    EXPECT_NE(std::find(tasks.begin(), tasks.end(), std::static_pointer_cast<utils::StartUpTask>(questionnaire)),
              tasks.end());
    EXPECT_NE(std::find(tasks.begin(), tasks.end(), std::static_pointer_cast<utils::StartUpTask>(initializer)),
              tasks.end());
    // The initializer was reached in two ways, through the list of tasks and by its own type, and
    // a count of one shows that both led to a single construction.
    EXPECT_EQ(bed.builds<support::SupportInitializer>(), 1);
}

TEST_F(SupportWiringTest, TheNewMessagePopUpGetsANewViewModelPerRequest)
{
    const auto vm = bed.get<ui::support::SupportNewMessageVM>({}, request(true));
    EXPECT_TRUE(is<ui::support::SupportNewMessageVMImpl>(vm));
    // Each call to request(true) makes a fresh parameter set, and vm is still held, so the second
    // view model is a separate live object.
    EXPECT_NE(vm, bed.get<ui::support::SupportNewMessageVM>({}, request(true)));
}

TEST_F(SupportWiringTest, TheFaqAndEachQuestionnaireLevelGetANewViewModelFromTheirConfiguration)
{
    common::di::Parameters faq = request();
    faq.add<component::ComponentContext>(component::childContext(*harness.root, QStringLiteral("faq")));
    faq.add<navigation::FaqArgs>(std::make_shared<navigation::FaqArgs>(QStringLiteral("help@site.test")));
    const auto faqVM = bed.get<ui::faq::FaqVM>({}, faq);
    ASSERT_TRUE(is<ui::faq::FaqVMImpl>(faqVM));
    EXPECT_EQ(faqVM->stateValue().items.size(), 20);

    questionnaire::SupportQuestionRequest root;
    root.id = QStringLiteral("root");
    root.text.insert(QStringLiteral("en"), QStringLiteral("Support"));
    // The copy is taken while the options are still empty, so the root ends up with one option: a
    // leaf with the same id and text, and no options of its own.
    root.options.push_back(root);
    // Makes one questionnaire level from the same root question; only the child key and the
    // language flag change between calls, so differences between the two levels come from these.
    const auto level = [&](const char* key, bool showLanguage) {
        common::di::Parameters p = request();
        p.add<component::ComponentContext>(component::childContext(*harness.root, QString::fromLatin1(key)));
        p.add<navigation::SupportQuestionnaireArgs>(
            std::make_shared<navigation::SupportQuestionnaireArgs>(QStringLiteral("en"), root, showLanguage));
        return bed.get<ui::support::SupportQuestionnaireVM>({}, p);
    };
    const auto first = level("level1", true);
    const auto second = level("level2", false);
    ASSERT_TRUE(is<ui::support::SupportQuestionnaireVMImpl>(first));
    EXPECT_NE(first, second);
    // Each level's language switcher comes from the registry, shown on the first level only.
    ASSERT_NE(first->changeLanguageVM(), nullptr);
    // The flag passed to level() decides this: "level1" was made with true and shows its switcher,
    // "level2" with false and has one that is not visible.
    EXPECT_TRUE(first->changeLanguageVM()->stateValue().visible());
    EXPECT_FALSE(second->changeLanguageVM()->stateValue().visible());
    // Matches the single option that was pushed into the root question above.
    EXPECT_EQ(first->stateValue().questions().size(), 1);
}

} // namespace
} // namespace tanvex::app::di
