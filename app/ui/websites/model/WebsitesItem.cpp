/*
 * Makes the rows of the websites screen, from built-in presets or from stored sites.
 * toWebsitesItem looks a stored site's id up among the presets to fill in a blank title or icon,
 * and otherwise builds a row from the site's own data. The tint is kept as text in the row and
 * becomes a colour only when tintColor() is asked.
 */
#include "app/ui/websites/model/WebsitesItem.h"

#include "app/images/AppImageData.h"
#include "app/resources/AppFiles.h"
#include "common/presentation/theme/AppColors.h"

#include <QRegularExpression>

#include <array>

namespace tanvex::app::ui::websites {

namespace {

// Tint and padding stay absent, so a preset's icon is drawn without either.
WebsitesItem preset(const char* title, AppFiles icon, const char* id, const char* url)
{
    return WebsitesItem{QString::fromLatin1(url),
                        common::text::TextString{QString::fromLatin1(title)},
                        imageData(icon),
                        std::nullopt,
                        std::nullopt,
                        QString::fromLatin1(id)};
}

// Text of spaces alone counts as blank too, so a title of "  " falls back to the preset's.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<QColor> WebsitesItem::tintColor() const
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{8}$"));
    // The form is checked before parsing, so a short text such as "#FFF" gives no colour, whatever
    // ColorHex would accept.
    if (!iconTintHex || !form.match(*iconTintHex).hasMatch()) {
        return std::nullopt;
    }
    const auto color = common::presentation::ColorHex(*iconTintHex);
    return color ? std::optional<QColor>(color->toQColor()) : std::nullopt;
}

QVariant WebsitesItem::tint() const
{
    const auto color = tintColor();
    return color ? QVariant::fromValue(*color) : QVariant();
}

QVariantList itemValues(const QList<WebsitesItem>& items)
{
    QVariantList values;
    values.reserve(items.size());
    for (const WebsitesItem& item : items) {
        values.append(QVariant::fromValue(item));
    }
    return values;
}

// Like the other presets, made on the first call and kept until the program ends, so the returned
// reference, and the pointers toWebsitesItem takes, stay valid.
const WebsitesItem& WebsitesItem::facebook()
{
    static const WebsitesItem item = preset("Facebook", AppFiles::ic_facebook, "facebook", "https://www.facebook.com");
    return item;
}

const WebsitesItem& WebsitesItem::twitter()
{
    static const WebsitesItem item = preset("Twitter", AppFiles::ic_twitter, "twitter", "https://twitter.com");
    return item;
}

const WebsitesItem& WebsitesItem::youtube()
{
    static const WebsitesItem item = preset("YouTube", AppFiles::ic_youtube, "youtube", "https://www.youtube.com");
    return item;
}

const WebsitesItem& WebsitesItem::google()
{
    static const WebsitesItem item = preset("Google", AppFiles::ic_google, "google", "https://www.google.com");
    return item;
}

const WebsitesItem& WebsitesItem::instagram()
{
    static const WebsitesItem item =
        preset("Instagram", AppFiles::ic_instagram, "instagram", "https://www.instagram.com");
    return item;
}

const WebsitesItem& WebsitesItem::pornhub()
{
    static const WebsitesItem item = preset("PornHub", AppFiles::ic_pornhub, "pornhub", "https://www.pornhub.com");
    return item;
}

const WebsitesItem& WebsitesItem::swag()
{
    static const WebsitesItem item = preset("Swag", AppFiles::ic_swag, "swag", "https://swag.live");
    return item;
}

WebsitesItem toWebsitesItem(const common::websites::WebsiteModel& model)
{
    // Swag is not among them, so a stored site with the id "swag" is treated as any other site.
    const std::array<const WebsitesItem*, 6> presets = {&WebsitesItem::facebook(), &WebsitesItem::twitter(),
                                                        &WebsitesItem::youtube(),  &WebsitesItem::instagram(),
                                                        &WebsitesItem::google(),   &WebsitesItem::pornhub()};
    for (const WebsitesItem* p : presets) {
        if (p->id == model.id) {
            // Title and icon fall back separately, while the address is always the stored one: id
            // "google" with an empty title and an icon address of its own shows "Google" beside
            // that web icon.
            return WebsitesItem{model.url,
                                isBlank(model.title) ? p->title
                                                     : common::text::TextData(common::text::TextString{model.title}),
                                isBlank(model.iconUrl) ? p->icon
                                                       : common::images::ImageData(webImageData(model.iconUrl)),
                                std::nullopt,
                                std::nullopt,
                                model.id};
        }
    }
    // Sites that match no preset have no icon to borrow, so a bundled one stands in. It alone gets
    // a tint; a web icon keeps its own colours.
    if (model.iconUrl.isEmpty()) {
        return WebsitesItem{model.url,
                            common::text::TextString{model.title},
                            imageData(AppFiles::ic_optimal),
                            common::presentation::hex(common::presentation::AppColors::Default.black),
                            std::nullopt,
                            model.id};
    }
    return WebsitesItem{model.url,
                        common::text::TextString{model.title},
                        webImageData(model.iconUrl),
                        std::nullopt,
                        std::nullopt,
                        model.id};
}

} // namespace tanvex::app::ui::websites
