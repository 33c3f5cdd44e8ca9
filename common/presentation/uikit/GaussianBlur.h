#pragma once

#include <QImage>

#include <vector>

namespace tanvex::common::uikit {

// The normalised weights of a Gaussian of `sigma` from -radius to +radius, radius = ceil(3 sigma).
// A sigma of 0 or less gives the single weight 1.
[[nodiscard]] std::vector<double> gaussianKernel(double sigma);

// Blurs the alpha channel of an ARGB32 (not premultiplied) image with a Gaussian of `sigma`
// pixels, one horizontal and one vertical pass; outside the image counts as transparent.
void gaussianBlurAlpha(QImage& image, double sigma);

} // namespace tanvex::common::uikit
