/*
 * Checks the menu's plain values without loading any QML: built-in rows, the conversion of remote
 * options, button looks, links and the text forms of actions. Most tests walk a table of cases,
 * and SCOPED_TRACE puts the case's name into a failure message where the cases have one. Small
 * helpers build the inputs or reduce results to lists, so that one comparison covers both content
 * and order.
 */
#include "app/texts/AppTexts.h"
#include "app/ui/menu/model/MenuAction.h"
#include "app/ui/menu/model/MenuOption.h"
#include "app/ui/menu/model/MenuState.h"

#include "common/presentation/theme/AppColors.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::menu {
namespace {

using ID = MenuOption::ID;
using common::presentation::AppColors;
using common::presentation::BrushValue;
using common::presentation::Color;
using common::presentation::SolidColor;
using common::remote_config::LinkType;
using Style = common::remote_config::OptionStyleModel;
using Kind = MenuButtonLook::Kind;

// Comparing the ids as a list catches a missing, extra or misplaced row in a single check.
QList<ID> idsOf(const QList<MenuOption>& options)
{
    QList<ID> ids;
    for (const MenuOption& option : options) {
        ids.append(option.id);
    }
    return ids;
}

TEST(BuildMenuOptionsTest, ListsTheRowsOfEachKindOfUserInDisplayOrderNoneSelected)
{
    // Neighbouring cases differ in one flag. The first two change only hasAccount, which adds
    // Share; the last two change only hasToken, which replaces SignIn with Account and
    // OtherPlatforms.
    const struct {
        const char* name;
        bool hasToken;
        bool hasAccount;
        QList<ID> expected;
    } cases[] = {
        {"no account", false, false, {ID::Home, ID::SignIn, ID::Faq}},
        {"account without a token", false, true, {ID::Home, ID::SignIn, ID::Faq, ID::Share}},
        {"account with a token", true, true, {ID::Home, ID::Account, ID::OtherPlatforms, ID::Faq, ID::Share}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MenuOption> options = buildMenuOptions(c.hasToken, c.hasAccount);
        EXPECT_EQ(idsOf(options), c.expected);
        for (const MenuOption& option : options) {
            EXPECT_FALSE(option.selected);
        }
    }
}

TEST(MenuOptionTest, ARowCarriesTheAppTextOfItsKeyAndOnlyShareHasTheBadge)
{
    // The text keys are written out in full instead of being built from MenuOption::key, so a
    // change to a key shows up as a failure here.
    const struct {
        ID id;
        const char* textKey;
        const char* metric;
    } cases[] = {
        {ID::Home, "menu_home", "home"},
        {ID::Account, "menu_account", "account"},
        {ID::SignIn, "menu_sign_in", "sign_in"},
        {ID::Share, "menu_share", "share"},
        {ID::OtherPlatforms, "menu_other_platforms", "other_platforms"},
        {ID::Faq, "menu_faq", "faq"},
    };
    for (const auto& c : cases) {
        const MenuOption option(c.id);
        EXPECT_EQ(option.text, textDataOfKey(QString::fromLatin1(c.textKey)));
        EXPECT_EQ(MenuOption::metric(c.id), QString::fromLatin1(c.metric));
        EXPECT_EQ(MenuOption::style(c.id), Style{Style::MenuStandard{}});
        // The expected value is worked out for each id, so the other five rows must answer false
        // as well as Share answering true.
        EXPECT_EQ(option.hasTrailingBadge(), c.id == ID::Share);
    }
}

// Only the text varies between callers. The style, action and metric are fixed, which lets the
// test expect the same three values whatever language is asked for.
common::remote_config::MenuExtraOptionModel remoteOption(common::remote_config::StringMap text)
{
    common::remote_config::MenuExtraOptionModel option;
    option.text = std::move(text);
    option.style = Style{Style::Black{}};
    option.action = QStringLiteral("web(https://example.test/promo)");
    option.metric = QStringLiteral("promo_click");
    return option;
}

TEST(ToConfigMenuItemTest, TakesTheLanguagesTextElseEnglishElseNothingAndCopiesTheRest)
{
    const auto both =
        remoteOption({{QStringLiteral("en"), QStringLiteral("Promo")}, {QStringLiteral("zh"), QStringLiteral("促销")}});
    const auto chineseOnly = remoteOption({{QStringLiteral("zh"), QStringLiteral("促销")}});
    // "de" is in neither map, so it exercises the fallback: with `both` it reaches the English
    // text, and with `chineseOnly` it finds nothing, although a Chinese text exists.
    const struct {
        const char* name;
        common::remote_config::MenuExtraOptionModel option;
        const char* language;
        QString expected;
    } cases[] = {
        {"the language's own text", both, "zh", QStringLiteral("促销")},
        {"another language falls back to English", both, "de", QStringLiteral("Promo")},
        {"neither the language nor English", chineseOnly, "de", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConfigMenuItem item = toConfigMenuItem(c.option, QString::fromLatin1(c.language));
        // QString treats null and empty strings as equal, so the last case accepts either form of
        // "no text".
        EXPECT_EQ(item.text, c.expected);
        EXPECT_EQ(item.style, Style{Style::Black{}});
        EXPECT_EQ(item.action, QStringLiteral("web(https://example.test/promo)"));
        EXPECT_EQ(item.metric, std::optional<QString>(QStringLiteral("promo_click")));
    }
}

// Shares its name with a helper in MenuState.cpp. Both sit in unnamed namespaces, so the two do
// not clash when linked together.
BrushValue solid(Color color)
{
    return BrushValue(SolidColor{color});
}

// The first field gets a text that is no colour, and no expected look depends on it. The arguments
// run background first, then label.
Style manual(std::optional<QString> bg, std::optional<QString> tint)
{
    return Style{Style::Manual{QStringLiteral("ignored"), std::move(bg), std::move(tint)}};
}

TEST(MenuButtonLookTest, EachStyleGetsItsButtonAndColours)
{
    const Color red = Color::fromArgb(0xFFFF0000);
    const Color blue = Color::fromArgb(0xFF0000FF);
    // The two gradient texts differ in the space after the comma as well as in direction, so both
    // spellings have to parse to the same pair of colours.
    const QString horizontal = QStringLiteral("horizontal(#FFFF0000, #FF0000FF)");
    const QString vertical = QStringLiteral("vertical(#FFFF0000,#FF0000FF)");
    // Expected looks list the label before the background, the reverse of manual()'s arguments:
    // manual(red, blue) expects solid(blue), then solid(red). Using two different colours makes a
    // swap fail. In the case whose colours do not read, one bad stop, "#zz", makes the whole
    // gradient count as absent, so the result is a Primary button with default colours and not a
    // Brush one. The solid case has spaces around its background text, which parsing must accept.
    const struct {
        const char* name;
        Style style;
        MenuButtonLook expected;
    } cases[] = {
        {"standard", Style{Style::MenuStandard{}}, {Kind::Standard, {}, {}}},
        {"primary",
         Style{Style::Primary{}},
         {Kind::Primary, solid(AppColors::Default.text1), solid(AppColors::Default.accent1)}},
        {"primary 2",
         Style{Style::Primary2{}},
         {Kind::Primary, solid(AppColors::Default.bg2), solid(AppColors::Default.accent2)}},
        {"outlined accent", Style{Style::OutlinedAccent{}}, {Kind::OutlinedAccent, {}, {}}},
        {"black", Style{Style::Black{}}, {Kind::Black, {}, {}}},
        {"manual without colours",
         manual(std::nullopt, std::nullopt),
         {Kind::Primary, solid(AppColors::Default.accent1), solid(AppColors::Default.white), true}},
        {"manual whose colours do not read",
         manual(QStringLiteral("red"), QStringLiteral("horizontal(#zz, #FF0000FF)")),
         {Kind::Primary, solid(AppColors::Default.accent1), solid(AppColors::Default.white), true}},
        {"manual solid colours",
         manual(QStringLiteral(" #FFFF0000 "), QStringLiteral("#FF0000FF")),
         {Kind::Primary, solid(blue), solid(red), true}},
        {"manual gradient background, solid label",
         manual(horizontal, QStringLiteral("#FF0000FF")),
         {Kind::Brush, solid(blue), BrushValue(common::presentation::horizontalGradient({red, blue})), true}},
        {"manual gradient background, no label",
         manual(horizontal, QStringLiteral("")),
         {Kind::Brush, solid(AppColors::Default.accent1),
          BrushValue(common::presentation::horizontalGradient({red, blue})), true}},
        {"manual solid background, gradient label",
         manual(QStringLiteral("#FFFF0000"), vertical),
         {Kind::Brush, BrushValue(common::presentation::verticalGradient({red, blue})), solid(red), true}},
        {"manual gradient label, no background",
         manual(std::nullopt, vertical),
         {Kind::Brush, BrushValue(common::presentation::verticalGradient({red, blue})), solid(AppColors::Default.white),
          true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookOf(c.style), c.expected);
    }
}

TEST(MenuStateTest, SelectedOptionIsTheFirstSelectedRowAndNoPartOfEquality)
{
    MenuState a;
    a.items = {MenuOption(ID::Home), MenuOption(ID::Faq)};
    EXPECT_FALSE(a.selectedOption().has_value());

    MenuState b = a;
    // Faq and Share are both selected, so the result shows that the first one in list order wins.
    // The three-argument constructor is used to set the flag, and the text is borrowed from a
    // plain row of the same id.
    b.items = {MenuOption(ID::Home, false, MenuOption(ID::Home).text),
               MenuOption(ID::Faq, true, MenuOption(ID::Faq).text),
               MenuOption(ID::Share, true, MenuOption(ID::Share).text)};
    ASSERT_TRUE(b.selectedOption().has_value());
    EXPECT_EQ(b.selectedOption()->id, ID::Faq);

    // The selected row is computed from `items` on each call, so two states with equal fields
    // compare equal. Changing a single stored field, unreadCount, is then enough to make them
    // differ.
    MenuState c = b;
    EXPECT_EQ(b, c);
    c.unreadCount = 1;
    EXPECT_NE(b, c);
}

TEST(MenuStateTest, TheContactCardShowsEMailTelegramTwitterInThatOrderEachOnlyWithAnAddress)
{
    // Twitter is listed before e-mail in the input but expected after it, so the order cannot come
    // from the configuration. The web site case expects an empty list because that kind has no
    // icon.
    const struct {
        const char* name;
        common::remote_config::AppLinks links;
        QStringList expected; // "type=url"
    } cases[] = {
        {"only the web site", {{{LinkType::OfficialWebSite, QStringLiteral("https://site.test")}}}, {}},
        {"twitter and e-mail",
         {{{LinkType::Twitter, QStringLiteral("https://x.test/t")},
           {LinkType::Email, QStringLiteral("help@site.test")}}},
         {QStringLiteral("email_support=help@site.test"), QStringLiteral("twitter=https://x.test/t")}},
        {"an empty address is no link",
         {{{LinkType::Telegram, QString()}, {LinkType::Email, QStringLiteral("help@site.test")}}},
         {QStringLiteral("email_support=help@site.test")}},
        {"of two of a kind the first counts",
         {{{LinkType::Telegram, QStringLiteral("https://t.test/a")},
           {LinkType::Telegram, QStringLiteral("https://t.test/b")}}},
         {QStringLiteral("telegram=https://t.test/a")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuState state;
        // The links pass through menuLinks first, as a configuration's would, so each case tests
        // the filtering and the choice of icons together.
        state.links = menuLinks(c.links);
        QStringList shown;
        for (const ContactLink& link : state.contactLinks()) {
            // Joining kind and address into one string lets a failed comparison print both. The
            // picture name is not part of it.
            shown.append(link.type + u'=' + link.url);
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(MenuActionTest, TextForms)
{
    // The expected strings fix the exact format: fields appear in parentheses as name=value, an
    // absent metric prints as null, and an action without fields is just its name.
    EXPECT_EQ(toString(MenuAction::Option{ID::Faq}), QStringLiteral("Option(id=Faq)"));
    EXPECT_EQ(toString(MenuAction::ConfigOption{QStringLiteral("share"), std::nullopt}),
              QStringLiteral("ConfigOption(action=share, metric=null)"));
    EXPECT_EQ(toString(MenuAction::Link{LinkType::Twitter, QStringLiteral("https://x.test")}),
              QStringLiteral("Link(type=Twitter, url=https://x.test)"));
    EXPECT_EQ(toString(MenuAction::CheckUpdate{}), QStringLiteral("CheckUpdate"));
}

} // namespace
} // namespace tanvex::app::ui::menu
