/*
 * Tests the language rows, their JSON form, the switcher's state and its view model. The first
 * three tests work on plain values. The others use a fixture that joins a real LocaleManagerImpl
 * to a fake stored setting under a virtual clock, so a language change travels from the view model
 * to the store and back into the rows. Calls on the view model take effect in coroutines, which is
 * why `settle` comes between a call and the check of its result.
 */
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/core/utils/tests/FakeStoredSetting.h"
#include "common/presentation/component/ComponentContext.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::account {
namespace {

using common::utils::FakeStoredSetting;
using testing::english;

// "en*" for a selected row.
QStringList rows(const ChangeLanguageState& state)
{
    QStringList out;
    for (const Country& c : state.countries()) {
        out.append(c.id + (c.selected ? QStringLiteral("*") : QString()));
    }
    return out;
}

TEST(CountryTest, NamesAndFlagFollowTheLanguageCode)
{
    const Country zh(QStringLiteral("zh"), true);
    EXPECT_EQ(english(zh.text), QStringLiteral("中文"));
    EXPECT_EQ(english(zh.shortText), QStringLiteral("中文"));
    EXPECT_EQ(zh.flagCode(), QStringLiteral("cn"));
    const Country en(QStringLiteral("en"));
    EXPECT_EQ(english(en.text), QStringLiteral("English"));
    EXPECT_EQ(english(en.shortText), QStringLiteral("ENG"));
    EXPECT_EQ(en.flagCode(), QStringLiteral("gb"));
    // A code other than "zh" falls back to the flag of "gb", even one that has no row in the
    // switcher.
    EXPECT_EQ(Country(QStringLiteral("de")).flagCode(), QStringLiteral("gb"));
    EXPECT_EQ(zh.toString(), QStringLiteral("Country(id=zh, selected=true)"));
    // Only the id and the selection count.
    Country renamed = zh;
    // Replaces a derived value on a copy, leaving id and selection alone, so equality and hash
    // must not notice.
    renamed.text = common::text::TextString{"Chinese"};
    EXPECT_EQ(renamed, zh);
    EXPECT_EQ(renamed.hashCode(), zh.hashCode());
    EXPECT_NE(zh, Country(QStringLiteral("zh"), false));
}

TEST(CountryTest, TheSerialFormWritesOnlyWhatDiffersFromTheIdsDefaults)
{
    using common::json::fromJson;
    using common::json::toJsonString;
    // `selected` is false, its default, and the names and flag match what "zh" derives, so the id
    // is all that is written.
    EXPECT_EQ(toJsonString(Country(QStringLiteral("zh"))), QStringLiteral(R"({"id":"zh"})"));
    EXPECT_EQ(toJsonString(Country(QStringLiteral("en"), true)), QStringLiteral(R"({"id":"en","selected":true})"));
    Country renamed(QStringLiteral("en"));
    renamed.icon.code = QStringLiteral("us");
    // The changed flag differs from the "gb" that "en" derives and is written; the untouched names
    // are left out.
    EXPECT_EQ(toJsonString(renamed), QStringLiteral(R"({"id":"en","icon":{"code":"us"}})"));

    // Reading derives what is absent from the id read.
    const auto zh = fromJson<Country>(QStringLiteral(R"({"id":"zh"})"));
    ASSERT_TRUE(zh.has_value()) << zh.error().message.toStdString();
    EXPECT_EQ(english(zh->text), QStringLiteral("中文"));
    EXPECT_EQ(zh->flagCode(), QStringLiteral("cn"));
    const auto kept = fromJson<Country>(QStringLiteral(R"({"id":"en","icon":{"code":"us"}})"));
    ASSERT_TRUE(kept.has_value());
    // A value present in the text wins over the derived one: "us" is kept although "en" alone
    // would give "gb".
    EXPECT_EQ(kept->flagCode(), QStringLiteral("us"));
    const auto round = fromJson<Country>(toJsonString(renamed));
    ASSERT_TRUE(round.has_value());
    // The icons are compared directly, because equality of Country ignores them and would hide a
    // lost flag.
    EXPECT_EQ(round->icon, renamed.icon);

    // "id" is required and no other field is known.
    const auto missing = fromJson<Country>(QStringLiteral(R"({"selected":true})"));
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().message.contains(QStringLiteral("'id'"))) << missing.error().message.toStdString();
    // An unknown field fails the whole read; it is not skipped.
    EXPECT_FALSE(fromJson<Country>(QStringLiteral(R"({"id":"en","flag":"gb"})")).has_value());
}

TEST(ChangeLanguageStateTest, ExactlyOneRowIsSelectedForAnyLanguageCode)
{
    for (const char* code : {"en", "zh", "de", ""}) {
        const ChangeLanguageState state(true, false, countriesFor(QString::fromLatin1(code)));
        const bool chinese = QString::fromLatin1(code) == u"zh";
        EXPECT_EQ(rows(state), chinese ? QStringList({"en", "zh*"}) : QStringList({"en*", "zh"})) << code;
        EXPECT_EQ(state.selectedCountry().id, chinese ? QStringLiteral("zh") : QStringLiteral("en"));
    }
    // A row is unselected unless told otherwise, so this list of one has no selected row and the
    // constructor throws.
    EXPECT_THROW(ChangeLanguageState(true, false, {Country(QStringLiteral("en"))}), NoSelectedCountryError);
    EXPECT_EQ(ChangeLanguageState(true, true, countriesFor(QStringLiteral("zh"))).toString(),
              QStringLiteral("ChangeLanguageState(visible=true, expanded=true, countries=[Country(id=en, "
                             "selected=false), Country(id=zh, selected=true)])"));
}

// Holds everything the view model needs, wired from the store upwards. The members are initialised
// from one another, so their order matters: `locales` needs `stored`, and `context` needs
// `lifecycle`. The clock is declared first and therefore destroyed last, after the objects whose
// work runs on it.
class ChangeLanguageVMTest : public ::testing::Test {
protected:
    // Resumed before a view model is made, so each test starts with an active screen.
    ChangeLanguageVMTest() { lifecycle->onResume(); }
    ~ChangeLanguageVMTest() override
    {
        // Destroying the lifecycle and then settling lets the work it ends finish while the clock
        // and the other members still exist.
        lifecycle->onDestroy();
        settle();
    }

    // Returns the view model after its starting work has run, so a test sees settled rows.
    // `locale` and `show` go into its arguments; `show` decides whether the language button is
    // visible.
    std::shared_ptr<ChangeLanguageVMImpl> make(const QString& locale, bool show = true)
    {
        auto vm = common::presentation::makeViewModel<ChangeLanguageVMImpl>(
            context, std::make_shared<const navigation::ChangeLanguageArgs>(locale, show), locales);
        settle();
        return vm;
    }
    void settle() { common::coroutines::settle(*clock); }

    common::coroutines::ScopedVirtualClock clock;
    // The app's language starts as English in every test, whatever locale is passed to `make`.
    std::shared_ptr<FakeStoredSetting<std::optional<QString>>> stored =
        std::make_shared<FakeStoredSetting<std::optional<QString>>>(QStringLiteral("en"));
    std::shared_ptr<common::utils::LocaleManagerImpl> locales =
        std::make_shared<common::utils::LocaleManagerImpl>(stored);
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>();
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
};

TEST_F(ChangeLanguageVMTest, TheRowsFollowTheAppsLanguageFromTheStart)
{
    // The configuration says "zh", the app speaks English.
    settle();
    auto vm = make(QStringLiteral("zh"));
    // The arguments would select zh; the stored "en" wins because the rows follow the locale
    // manager.
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"en*", "zh"}));
    EXPECT_TRUE(vm->stateValue().visible());
    EXPECT_FALSE(vm->stateValue().expanded());

    // A change made elsewhere moves the selection.
    stored->store(QStringLiteral("zh"));
    settle();
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"en", "zh*"}));
    EXPECT_EQ(vm->stateValue().selectedCountry().id, QStringLiteral("zh"));
}

TEST_F(ChangeLanguageVMTest, ChoosingALanguageStoresItAndClosesTheList)
{
    auto vm = make(QStringLiteral("en"));
    vm->toggleLanguage();
    settle();
    EXPECT_TRUE(vm->stateValue().expanded());
    vm->changeLanguage(QStringLiteral("zh"));
    settle();
    // Checks both ends: the choice has reached the store and has come back as the selected row.
    EXPECT_EQ(stored->value(), QStringLiteral("zh"));
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"en", "zh*"}));
    EXPECT_FALSE(vm->stateValue().expanded());

    // An unknown code stores English.
    vm->changeLanguage(QStringLiteral("de"));
    settle();
    EXPECT_EQ(stored->value(), QStringLiteral("en"));
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"en*", "zh"}));

    // The selected row again: stored again, the list closed, the rows as they were.
    vm->toggleLanguage();
    // Sent without settling after the toggle: the list ends closed because the toggle is handled
    // first and the choice then closes it.
    vm->changeLanguage(QStringLiteral("en"));
    settle();
    // One write for each choice: "zh", "de" stored as "en", and "en" again. The starting value
    // does not count.
    EXPECT_EQ(stored->writes(), 3);
    EXPECT_FALSE(vm->stateValue().expanded());
    EXPECT_EQ(rows(vm->stateValue()), QStringList({"en*", "zh"}));
}

TEST_F(ChangeLanguageVMTest, ToggleOpensAndClosesCloseOnlyCloses)
{
    // Made with `show` false, yet the list opens and closes as usual, because `expanded` does not
    // depend on `visible`.
    auto vm = make(QStringLiteral("en"), false);
    vm->toggleLanguage();
    settle();
    EXPECT_TRUE(vm->stateValue().expanded());
    vm->toggleLanguage();
    settle();
    EXPECT_FALSE(vm->stateValue().expanded());
    // The list is already closed here; closing must leave it so, where a toggle would open it.
    vm->closeLanguage();
    settle();
    EXPECT_FALSE(vm->stateValue().expanded());
    vm->toggleLanguage();
    // Both calls are made before settling, so this also checks that they are handled in the order
    // sent.
    vm->closeLanguage();
    settle();
    EXPECT_FALSE(vm->stateValue().expanded());
    // Hidden by its configuration, for good.
    EXPECT_FALSE(vm->stateValue().visible());
}

TEST_F(ChangeLanguageVMTest, BackClosesAnOpenListAndIsOtherwiseLeftToTheHost)
{
    auto vm = make(QStringLiteral("en"));
    // False means that nobody took the back press, so the host is free to act on it.
    EXPECT_FALSE(context->backHandler()->back());
    vm->toggleLanguage();
    // The open list has to be in place before back is pressed; without this wait the toggle might
    // not have been handled yet.
    settle();
    EXPECT_TRUE(context->backHandler()->back());
    settle();
    EXPECT_FALSE(vm->stateValue().expanded());
    // With the list closed again, the switcher no longer takes back presses.
    EXPECT_FALSE(context->backHandler()->back());
}

} // namespace
} // namespace tanvex::app::ui::account
