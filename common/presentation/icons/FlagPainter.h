#pragma once

#include "common/flags/image/FlagImage.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace tanvex::common::icons {

// Draws one flag image stretched into any area, at any size, without rebuilding it. It only
// refers to the image, which its accessor keeps for the life of the process.
class FlagPainter {
public:
    explicit FlagPainter(const flags::FlagImage& image) : m_image(&image) {}

    [[nodiscard]] const flags::FlagImage& image() const { return *m_image; }
    // The size the image is drawn at when nobody sets one, in dp (21 × 15).
    [[nodiscard]] QSizeF intrinsicSize() const { return m_image->defaultSize; }

    void paint(QPainter& painter, const QRectF& target) const;
    // The flag drawn into a transparent bitmap of `pixels`.
    [[nodiscard]] QImage render(const QSize& pixels) const;

private:
    const flags::FlagImage* m_image;
};

// The painter of the flag of a country or region code (any letter case), or none when the flag
// lookup has no image for the code: callers then draw no flag, not a placeholder.
[[nodiscard]] std::optional<FlagPainter> flagPainterFromCountryCode(const QString& code);

} // namespace tanvex::common::icons
