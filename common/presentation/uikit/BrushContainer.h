#pragma once

#include <QBrush>
#include <QColor>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace tanvex::common::uikit {

// Makes the brush a background paints with, each time it is drawn, for the size being painted.
class BrushContainer {
public:
    using Producer = std::function<QBrush(QSizeF size)>;

    explicit BrushContainer(Producer producer) : m_producer(std::move(producer)) {}

    // A solid brush of the colour `color` gives at each drawing.
    [[nodiscard]] static BrushContainer solid(std::function<QColor()> color);
    [[nodiscard]] static BrushContainer wrapped(const QColor& color);
    [[nodiscard]] static BrushContainer wrapped(const QBrush& brush);
    // The produced colours spread evenly from x = startX to x = endX (the drawn width when
    // absent), the end colours continuing beyond.
    [[nodiscard]] static BrushContainer horizontalGradient(double startX, std::optional<double> endX,
                                                           std::function<std::vector<QColor>()> colors);

    [[nodiscard]] QBrush brush(QSizeF size) const { return m_producer(size); }

private:
    Producer m_producer;
};

} // namespace tanvex::common::uikit
