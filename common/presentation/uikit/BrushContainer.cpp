#include "common/presentation/uikit/BrushContainer.h"

#include <QLinearGradient>

namespace tanvex::common::uikit {

BrushContainer BrushContainer::solid(std::function<QColor()> color)
{
    return BrushContainer([color = std::move(color)](QSizeF) { return QBrush(color()); });
}

BrushContainer BrushContainer::wrapped(const QColor& color)
{
    return solid([color] { return color; });
}

BrushContainer BrushContainer::wrapped(const QBrush& brush)
{
    return BrushContainer([brush](QSizeF) { return brush; });
}

BrushContainer BrushContainer::horizontalGradient(double startX, std::optional<double> endX,
                                                  std::function<std::vector<QColor>()> colors)
{
    return BrushContainer([startX, endX, colors = std::move(colors)](QSizeF size) {
        const std::vector<QColor> list = colors();
        QLinearGradient gradient(startX, 0, endX.value_or(size.width()), 0);
        gradient.setSpread(QGradient::PadSpread);
        if (list.size() == 1) {
            gradient.setColorAt(0, list.front());
            gradient.setColorAt(1, list.front());
        }
        for (std::size_t i = 0; list.size() > 1 && i < list.size(); ++i) {
            gradient.setColorAt(static_cast<double>(i) / static_cast<double>(list.size() - 1), list[i]);
        }
        return QBrush(gradient);
    });
}

} // namespace tanvex::common::uikit
