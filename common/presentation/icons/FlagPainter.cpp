/*
 * Forwards painting and rendering to the flag renderer, and wraps a successful code lookup in a
 * painter.
 */
#include "common/presentation/icons/FlagPainter.h"

#include "common/flags/CountryFlagVector.h"
#include "common/flags/image/FlagRenderer.h"

namespace tanvex::common::icons {

void FlagPainter::paint(QPainter& painter, const QRectF& target) const
{
    flags::paintFlagImage(painter, *m_image, target);
}

QImage FlagPainter::render(const QSize& pixels) const
{
    return flags::renderFlagImage(*m_image, pixels);
}

std::optional<FlagPainter> flagPainterFromCountryCode(const QString& code)
{
    const flags::FlagImage* image = flags::countryFlagVector(code);
    if (!image) {
        return std::nullopt;
    }
    // The painter keeps only a pointer to the image, so returning it by value copies no drawing
    // data.
    return FlagPainter(*image);
}

} // namespace tanvex::common::icons
