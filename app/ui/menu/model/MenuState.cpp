/*
 * Turns remote menu configuration into values QML can draw: styles become button looks, options
 * become rows with a single text, and addresses become contact icons. A manual style passes from
 * lookOf to manualLook, which parses its colour texts. Links take two steps: menuLinks filters the
 * addresses into the map kept in the state, then contactLinks picks from that map in display
 * order. Results are fresh copies, and nothing is cached between calls.
 */
#include "app/ui/menu/model/MenuState.h"

#include "common/presentation/theme/AppColors.h"

namespace tanvex::app::ui::menu {

namespace {

using common::presentation::AppColors;
using common::presentation::Brush;
using common::presentation::BrushValue;
using common::presentation::SolidColor;
using Style = common::remote_config::OptionStyleModel;

BrushValue solid(common::presentation::Color color)
{
    return BrushValue(SolidColor{color});
}

bool isGradient(const std::optional<Brush>& brush)
{
    return brush && std::holds_alternative<common::presentation::LinearGradient>(*brush);
}

MenuButtonLook manualLook(const Style::Manual& manual)
{
    const std::optional<Brush> bg = common::presentation::parseBrushValue(manual.bg);
    const std::optional<Brush> tint = common::presentation::parseBrushValue(manual.tint);
    // One gradient is enough to choose the brush button, and the other side may still be a solid
    // colour: bg "#FFFF0000" with a vertical tint gives a gradient label on solid red.
    if (isGradient(bg) || isGradient(tint)) {
        return {MenuButtonLook::Kind::Brush, tint ? BrushValue(*tint) : solid(AppColors::Default.accent1),
                bg ? BrushValue(*bg) : solid(AppColors::Default.white), true};
    }
    // std::get throws when the brush holds a gradient, so this lambda depends on the early return
    // above having taken those cases.
    const auto colorOf = [](const std::optional<Brush>& brush, common::presentation::Color fallback) {
        return brush ? std::get<SolidColor>(*brush).color : fallback;
    };
    return {MenuButtonLook::Kind::Primary, solid(colorOf(tint, AppColors::Default.accent1)),
            solid(colorOf(bg, AppColors::Default.white)), true};
}

} // namespace

QString MenuButtonLook::kindName() const
{
    switch (kind) {
    case Kind::Standard: return QStringLiteral("Standard");
    case Kind::Primary: return QStringLiteral("Primary");
    case Kind::OutlinedAccent: return QStringLiteral("OutlinedAccent");
    case Kind::Black: return QStringLiteral("Black");
    case Kind::Brush: return QStringLiteral("Brush");
    }
    return {};
}

// The visitor has no catch-all overload, so a style added to the variant does not compile until it
// is given a look here.
MenuButtonLook lookOf(const Style& style)
{
    struct Visitor {
        MenuButtonLook operator()(const Style::MenuStandard&) const { return {MenuButtonLook::Kind::Standard, {}, {}}; }
        MenuButtonLook operator()(const Style::Primary&) const
        {
            return {MenuButtonLook::Kind::Primary, solid(AppColors::Default.text1), solid(AppColors::Default.accent1)};
        }
        MenuButtonLook operator()(const Style::Primary2&) const
        {
            return {MenuButtonLook::Kind::Primary, solid(AppColors::Default.bg2), solid(AppColors::Default.accent2)};
        }
        MenuButtonLook operator()(const Style::OutlinedAccent&) const
        {
            return {MenuButtonLook::Kind::OutlinedAccent, {}, {}};
        }
        MenuButtonLook operator()(const Style::Black&) const { return {MenuButtonLook::Kind::Black, {}, {}}; }
        MenuButtonLook operator()(const Style::Manual& manual) const { return manualLook(manual); }
    };
    return std::visit(Visitor{}, style.value);
}

ConfigMenuItem toConfigMenuItem(const common::remote_config::MenuExtraOptionModel& option, const QString& language)
{
    ConfigMenuItem item;
    // The fallback depends on a null pointer, not on the text being empty. When English is absent
    // too, item.text keeps its default empty value.
    if (const QString* text = option.text.find(language)) {
        item.text = *text;
    } else if (const QString* english = option.text.find(u"en")) {
        item.text = *english;
    }
    item.style = option.style;
    item.action = option.action;
    item.metric = option.metric;
    return item;
}

std::optional<MenuOption> MenuState::selectedOption() const
{
    for (const MenuOption& option : items) {
        if (option.selected) {
            return option;
        }
    }
    return std::nullopt;
}

QList<ContactLink> MenuState::contactLinks() const
{
    using common::remote_config::LinkType;
    // The order of this table is the order of the icons. Walking `links` instead would give the
    // map's key order, and a kind without an entry here never reaches the card.
    static const std::pair<LinkType, const char*> icons[] = {{LinkType::Email, "menu_email"},
                                                             {LinkType::Telegram, "menu_telegram"},
                                                             {LinkType::Twitter, "menu_twitter"}};
    QList<ContactLink> out;
    for (const auto& [type, image] : icons) {
        if (const auto it = links.find(type); it != links.end()) {
            out.append(ContactLink{common::remote_config::linkTypeId(type), QString::fromLatin1(image), it->second});
        }
    }
    return out;
}

QVariantList MenuState::itemsVariant() const
{
    QVariantList out;
    for (const MenuOption& option : items) {
        out.append(QVariant::fromValue(option));
    }
    return out;
}

QVariantList MenuState::configExtraVariant() const
{
    QVariantList out;
    for (const ConfigMenuItem& item : configExtra) {
        out.append(QVariant::fromValue(item));
    }
    return out;
}

QVariantList MenuState::contactLinksVariant() const
{
    QVariantList out;
    // The loop keeps the temporary list returned by contactLinks() alive until it ends.
    for (const ContactLink& link : contactLinks()) {
        out.append(QVariant::fromValue(link));
    }
    return out;
}

MenuState::Links menuLinks(const common::remote_config::AppLinks& links)
{
    MenuState::Links out;
    for (const auto& [type, address] : links.entries) {
        // The check comes before the insertion so that an empty entry does not take the place of
        // its kind: Telegram "" followed by Telegram "a" stores "a".
        if (!address.isEmpty()) {
            out.try_emplace(type, address); // the first entry of a kind counts, as in AppLinks::value
        }
    }
    return out;
}

} // namespace tanvex::app::ui::menu
