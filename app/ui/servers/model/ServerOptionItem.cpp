/*
 * Builds the rows that server lists show and derives from each its icon, hash and text. The
 * factories optimal, personal and server all go through the one constructor, which fills in a
 * missing country code and picks the icon with iconFor. Finished rows are wrapped for QML by
 * rowValues.
 */
#include "app/ui/servers/model/ServerOptionItem.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::ui::servers {

using common::icons::AppVectorIcons;
using common::text::TextData;

namespace {

std::optional<common::images::ImageData> checkWhen(bool selected)
{
    if (!selected) {
        return std::nullopt;
    }
    return common::images::ImageData(common::icons::imageData(AppVectorIcons::Check));
}

} // namespace

// Members are initialised in the order the class declares them, so id and countryCode must stay
// declared before icon. `this->` matters: the parameter id has already been moved from by then,
// and only the member holds the text. With id "FR" and no country, countryCode becomes "FR" and
// the icon the flag of FR.
ServerOptionItem::ServerOptionItem(QString id, TextData title, std::optional<TextData> description,
                                   std::optional<QString> countryCode, bool selected,
                                   std::optional<common::images::ImageData> trailingIcon)
    : id(std::move(id)),
      title(std::move(title)),
      description(std::move(description)),
      countryCode(countryCode ? std::move(*countryCode) : this->id),
      selected(selected),
      trailingIcon(std::move(trailingIcon)),
      icon(iconFor(this->id, this->countryCode))
{
}

ServerOptionItem ServerOptionItem::optimal(bool selected)
{
    // The id doubles as the country code, the same value the constructor would fill in for none,
    // so the serial form can leave it out.
    return ServerOptionItem(QString::fromLatin1(kOptimalId), textData(AppString::optimal_server_title), std::nullopt,
                            QString::fromLatin1(kOptimalId), selected, checkWhen(selected));
}

ServerOptionItem ServerOptionItem::personal(TextData title)
{
    return ServerOptionItem(QString::fromLatin1(kPersonalId), std::move(title), std::nullopt,
                            QString::fromLatin1(kPersonalId), false,
                            common::images::ImageData(common::icons::imageData(AppVectorIcons::Right)));
}

ServerOptionItem ServerOptionItem::server(QString id, TextData title, QString countryCode, bool selected,
                                          std::optional<TextData> description)
{
    return ServerOptionItem(std::move(id), std::move(title), std::move(description), std::move(countryCode), selected,
                            checkWhen(selected));
}

// The comparison is case-sensitive and the id wins over the country: "optimal" with "DE" gives
// BestAvailable, "Optimal" with "DE" gives the flag of DE.
CountryIcon ServerOptionItem::iconFor(const QString& id, const QString& countryCode)
{
    if (id == QLatin1StringView(kOptimalId)) {
        return CountryIcon::BestAvailable{};
    }
    if (id == QLatin1StringView(kPersonalId)) {
        return CountryIcon::Personal{};
    }
    return CountryIcon::RegionalFlag{countryCode};
}

std::int32_t ServerOptionItem::hashCode() const
{
    return common::text::recordHash(fields());
}

QString ServerOptionItem::toString() const
{
    return common::text::recordText(u"ServerOptionItem", fieldNames(), fields());
}

QVariantList rowValues(const QList<ServerOptionItem>& rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const ServerOptionItem& row : rows) {
        out.append(QVariant::fromValue(row));
    }
    return out;
}

} // namespace tanvex::app::ui::servers
