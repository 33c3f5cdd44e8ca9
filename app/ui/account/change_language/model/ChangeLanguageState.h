#pragma once

#include "app/ui/servers/model/CountryIcon.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/json/Json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <stdexcept>

namespace tanvex::app::ui::account {

// One language of the switcher. Its names and flag follow from `id` when it is made: the text
// keys "account_change_account_<id>" and "account_short_locale_<id>", the flag of "cn" for "zh"
// and of "gb" otherwise. Equality, hash and text form cover `id` and `selected` only. In QML:
// `country.id`, `country.selected`, `country.text` and `country.shortText` (TextData values) and
// `country.flagCode` and `country.icon` (a countryIcon value).
class Country {
    Q_GADGET
    QML_VALUE_TYPE(country)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)
    Q_PROPERTY(QVariant shortText READ shortTextVariant CONSTANT)
    Q_PROPERTY(QString flagCode READ flagCode CONSTANT)
    Q_PROPERTY(tanvex::app::ui::servers::CountryIcon icon READ countryIcon CONSTANT)

public:
    explicit Country(QString id = QStringLiteral("en"), bool selected = false);

    QString id;
    bool selected = false;
    // The full name, the short name (the record's "short") and the flag.
    common::text::TextData text;
    common::text::TextData shortText;
    servers::CountryIcon::RegionalFlag icon;

    // What `id` gives: the derived values of the serial form.
    [[nodiscard]] common::text::TextData defaultText() const;
    [[nodiscard]] common::text::TextData defaultShortText() const;
    [[nodiscard]] servers::CountryIcon::RegionalFlag defaultIcon() const;

    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(text); }
    [[nodiscard]] QVariant shortTextVariant() const { return QVariant::fromValue(shortText); }
    [[nodiscard]] QString flagCode() const { return icon.code; }
    [[nodiscard]] servers::CountryIcon countryIcon() const { return servers::CountryIcon(icon); }

    friend bool operator==(const Country& a, const Country& b) { return a.id == b.id && a.selected == b.selected; }
    [[nodiscard]] std::int32_t hashCode() const;
    // "Country(id=en, selected=true)".
    [[nodiscard]] QString toString() const;
};

// The languages the app speaks, in the switcher's order ("en", then "zh"), with the row of
// `locale` selected; any code other than "zh" counts as "en", as the language store does.
[[nodiscard]] QList<Country> countriesFor(const QString& locale);

// A state whose rows have no selected one cannot be made.
class NoSelectedCountryError : public std::logic_error {
public:
    NoSelectedCountryError() : std::logic_error("no country of the list is selected") {}
};

// The switcher's state: whether its host shows the language button, whether the list is open,
// and the rows. `selectedCountry` is the first selected row, found when the state is made. In
// QML: `state.visible`, `state.expanded`, `state.countries`, `state.selectedCountry`.
class ChangeLanguageState {
    Q_GADGET
    QML_VALUE_TYPE(changeLanguageState)
    Q_PROPERTY(bool visible READ visible CONSTANT)
    Q_PROPERTY(bool expanded READ expanded CONSTANT)
    Q_PROPERTY(QVariantList countries READ countriesVariant CONSTANT)
    Q_PROPERTY(tanvex::app::ui::account::Country selectedCountry READ selectedCountry CONSTANT)

public:
    // Hidden, closed, English selected.
    ChangeLanguageState();
    // Throws NoSelectedCountryError when no row of `countries` is selected.
    ChangeLanguageState(bool visible, bool expanded, QList<Country> countries);

    [[nodiscard]] bool visible() const { return m_visible; }
    [[nodiscard]] bool expanded() const { return m_expanded; }
    [[nodiscard]] const QList<Country>& countries() const { return m_countries; }
    [[nodiscard]] const Country& selectedCountry() const { return m_selected; }

    // Copies with one field changed.
    [[nodiscard]] ChangeLanguageState withExpanded(bool expanded) const;
    [[nodiscard]] ChangeLanguageState withCountries(QList<Country> countries) const;

    [[nodiscard]] QVariantList countriesVariant() const;

    friend bool operator==(const ChangeLanguageState& a, const ChangeLanguageState& b)
    {
        return a.m_visible == b.m_visible && a.m_expanded == b.m_expanded && a.m_countries == b.m_countries;
    }
    // "ChangeLanguageState(visible=..., expanded=..., countries=[Country(...), ...])".
    [[nodiscard]] QString toString() const;

private:
    bool m_visible = false;
    bool m_expanded = false;
    QList<Country> m_countries;
    Country m_selected;
};

TANVEX_JSON_SERIAL_RECORD(Country, "com.tanvex.xpl.ui.account.change_language.model.Country",
                          TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_DEFAULT(selected, "selected"),
                          TANVEX_JSON_DERIVED(text, "text", &Country::defaultText),
                          TANVEX_JSON_DERIVED(shortText, "short", &Country::defaultShortText),
                          TANVEX_JSON_DERIVED(icon, "icon", &Country::defaultIcon))

} // namespace tanvex::app::ui::account
