/*
 * Unpacks a brush for QML by testing for one alternative of the variant and taking the other with
 * std::get, which holds because there are just two.
 */
#include "common/presentation/theme/Brush.h"

namespace tanvex::common::presentation {

bool BrushValue::isVertical() const
{
    const auto* g = std::get_if<LinearGradient>(&m_brush);
    return g && g->direction == LinearGradient::Direction::Vertical;
}

QVariantList BrushValue::colors() const
{
    QVariantList out;
    if (const auto* s = std::get_if<SolidColor>(&m_brush)) {
        out.append(s->color.toQColor());
    } else {
        for (Color c : std::get<LinearGradient>(m_brush).colors) {
            out.append(c.toQColor());
        }
    }
    return out;
}

QColor BrushValue::color() const
{
    if (const auto* s = std::get_if<SolidColor>(&m_brush)) {
        return s->color.toQColor();
    }
    const auto& colors = std::get<LinearGradient>(m_brush).colors;
    // Calling front() on an empty vector is undefined, so a gradient without colours yields an
    // invalid QColor.
    return colors.empty() ? QColor() : colors.front().toQColor();
}

} // namespace tanvex::common::presentation
