#include "common/core/utils/TextVariantContainer.h"

namespace tanvex::common::utils {

TextVariantContainer TextVariantContainer::singleValueStringContainer(const QString& text)
{
    TextVariantContainer container;
    container.insert(QStringLiteral("en"), text);
    return container;
}

std::optional<QString> TextVariantContainer::text(const QString& locale) const
{
    if (auto found = entry(locale)) {
        return found;
    }
    return entry(u"en");
}

std::optional<QString> TextVariantContainer::entry(QStringView key) const
{
    const QString* value = find(key);
    return value ? std::optional<QString>(*value) : std::nullopt;
}

} // namespace tanvex::common::utils
