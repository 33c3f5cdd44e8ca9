/*
 * Builds the rows of the language switcher and the immutable-style state around them.
 * `countriesFor` turns a language code into two rows, each deriving its names and flag from its
 * id, and the state's constructor looks up the selected one. Changes are made by copying:
 * `withExpanded` keeps the rows, while `withCountries` goes through the constructor again.
 */
#include "app/ui/account/change_language/model/ChangeLanguageState.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/text/RecordForms.h"

#include <QStringList>

#include <algorithm>

namespace tanvex::app::ui::account {

namespace {

const QString kEnglish = QStringLiteral("en");
const QString kChinese = QStringLiteral("zh");

} // namespace

// The default methods read the member `id`, so it must stay declared before text, shortText and
// icon.
Country::Country(QString id, bool selected)
    : id(std::move(id)), selected(selected), text(defaultText()), shortText(defaultShortText()), icon(defaultIcon())
{
}

common::text::TextData Country::defaultText() const
{
    return textDataOfKey(app_string_keys::accountChangeAccount(id));
}

common::text::TextData Country::defaultShortText() const
{
    return textDataOfKey(app_string_keys::accountShortLocale(id));
}

servers::CountryIcon::RegionalFlag Country::defaultIcon() const
{
    return {id == kChinese ? QStringLiteral("cn") : QStringLiteral("gb")};
}

std::int32_t Country::hashCode() const
{
    // Takes in the same two fields that equality compares, so rows that differ in text or icon
    // alone are equal and hash alike.
    return common::text::combineHash(common::text::textHash(id), selected ? 1231 : 1237);
}

QString Country::toString() const
{
    return QStringLiteral("Country(id=") + id + QStringLiteral(", selected=") +
           (selected ? QStringLiteral("true") : QStringLiteral("false")) + u')';
}

QList<Country> countriesFor(const QString& locale)
{
    const bool chinese = locale == kChinese;
    // The two flags are opposites, so exactly one row is selected and the state's constructor
    // accepts the list: "de" gives en true, zh false.
    return {Country(kEnglish, !chinese), Country(kChinese, chinese)};
}

ChangeLanguageState::ChangeLanguageState() : ChangeLanguageState(false, false, countriesFor(kEnglish))
{
}

ChangeLanguageState::ChangeLanguageState(bool visible, bool expanded, QList<Country> countries)
    : m_visible(visible), m_expanded(expanded), m_countries(std::move(countries))
{
    const auto it = std::find_if(m_countries.cbegin(), m_countries.cend(), [](const Country& c) { return c.selected; });
    if (it == m_countries.cend()) {
        throw NoSelectedCountryError();
    }
    // A copy, not a pointer into the list, so a copied state does not refer to the rows of
    // another.
    m_selected = *it;
}

ChangeLanguageState ChangeLanguageState::withExpanded(bool expanded) const
{
    // The rows do not change, so the selected one need not be looked up again.
    ChangeLanguageState next = *this;
    next.m_expanded = expanded;
    return next;
}

ChangeLanguageState ChangeLanguageState::withCountries(QList<Country> countries) const
{
    // Uses the constructor so that the selected row is found anew; a list without one throws.
    return ChangeLanguageState(m_visible, m_expanded, std::move(countries));
}

QVariantList ChangeLanguageState::countriesVariant() const
{
    QVariantList out;
    out.reserve(m_countries.size());
    for (const Country& country : m_countries) {
        // Each row is wrapped in a QVariant so that QML can read the list as an array of `country`
        // values.
        out.append(QVariant::fromValue(country));
    }
    return out;
}

QString ChangeLanguageState::toString() const
{
    QStringList rows;
    for (const Country& country : m_countries) {
        rows.append(country.toString());
    }
    return QStringLiteral("ChangeLanguageState(visible=") +
           (m_visible ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", expanded=") +
           (m_expanded ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", countries=[") +
           rows.join(QStringLiteral(", ")) + QStringLiteral("])");
}

} // namespace tanvex::app::ui::account
