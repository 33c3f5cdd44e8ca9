#include "common/presentation/uikit/GaussianBlur.h"

#include <cmath>

namespace tanvex::common::uikit {

std::vector<double> gaussianKernel(double sigma)
{
    if (!(sigma > 0)) {
        return {1.0};
    }
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> weights(2 * static_cast<std::size_t>(radius) + 1);
    double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        const double i = static_cast<double>(k) - radius;
        const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
        weights[k] = w;
        sum += w;
    }
    for (double& w : weights) {
        w /= sum;
    }
    return weights;
}

void gaussianBlurAlpha(QImage& image, double sigma)
{
    const std::vector<double> kernel = gaussianKernel(sigma);
    const int radius = static_cast<int>(kernel.size() / 2);
    if (radius == 0 || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    const int w = image.width();
    const int h = image.height();
    std::vector<double> in(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto px = [&](int i) -> QRgb& {
                return reinterpret_cast<QRgb*>(image.scanLine(horizontal ? l : i))[horizontal ? i : l];
            };
            for (int i = 0; i < n; ++i) {
                in[static_cast<std::size_t>(i)] = qAlpha(px(i));
            }
            for (int i = 0; i < n; ++i) {
                double a = 0;
                const int from = std::max(0, i - radius);
                const int to = std::min(n - 1, i + radius);
                for (int j = from; j <= to; ++j) {
                    // j - i + radius is within [0, 2 radius].
                    a += in[static_cast<std::size_t>(j)] *
                         kernel[static_cast<std::size_t>(j - i + radius)]; // NOLINT(bugprone-misplaced-widening-cast)
                }
                const QRgb c = px(i);
                px(i) = qRgba(qRed(c), qGreen(c), qBlue(c), std::clamp(static_cast<int>(std::lround(a)), 0, 255));
            }
        }
    };
    pass(true);
    pass(false);
}

} // namespace tanvex::common::uikit
