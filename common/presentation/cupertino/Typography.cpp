/*
 * Copies a font and overrides size and weight where specified; lineHeight is not applied, as QFont
 * has no such attribute.
 */
#include "common/presentation/cupertino/Typography.h"

namespace tanvex::common::cupertino {

QFont TextStyle::applyTo(const QFont& base) const
{
    QFont f = base;
    if (!std::isnan(fontSize)) {
        f.setPixelSize(static_cast<int>(std::lround(fontSize)));
    }
    if (fontWeight != 0) {
        f.setWeight(static_cast<QFont::Weight>(fontWeight));
    }
    return f;
}

} // namespace tanvex::common::cupertino
