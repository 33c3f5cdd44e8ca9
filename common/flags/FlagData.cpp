/*
 * Turns the rows that describe a flag into a finished image. One walker goes through the rows in
 * order and passes layers and group marks to the image builder, stepping into shared rows where
 * they stand. Mistakes in the path data end the process with the flag's name and the layer number.
 */
#include "common/flags/FlagData.h"

#include "common/flags/image/FlagImageBuilder.h"
#include "common/flags/image/PathBox.h"

#include <QtGlobal>

namespace tanvex::common::flags {

namespace rows::detail {
void invalidColour(const char* why)
{
    qFatal("%s", why);
}
} // namespace rows::detail

namespace {

using rows::Row;

class Walk {
public:
    // m_name is declared before m_builder, so it is already set when the builder receives it.
    explicit Walk(QStringView name) : m_name(name.toString()), m_builder(m_name, 21, 15, 21, 15) {}

    void add(std::span<const Row> rows)
    {
        for (const Row& row : rows) {
            switch (row.kind) {
            case Row::Kind::Layer: addLayer(row); break;
            case Row::Kind::GroupBegins: m_builder.beginGroup(); break;
            case Row::Kind::GroupEnds: m_builder.endGroup(); break;
            // The same walker handles the nested rows, so the layer number runs on: after one base
            // layer, the third row of unionJackCanton is reported as layer 4.
            case Row::Kind::Rows: add(std::span<const Row>(row.rows, row.rowCount)); break;
            }
        }
    }

    FlagImage build() { return m_builder.build(); }

private:
    void addLayer(const Row& row)
    {
        // Raised before parsing, so messages count from 1; group marks are not counted.
        ++m_layer;
        Result<std::vector<PathNode>> path = parsePathData(row.path);
        if (!path) {
            qFatal("Flag %s, layer %d: %s", qPrintable(m_name), m_layer, qPrintable(path.error().message));
        }
        FlagLayer layer;
        layer.fillRule = row.rule;
        if (row.fill.isGradient) {
            GradientSpan span{row.fill.span.start, row.fill.span.end};
            if (!row.fill.placed) {
                // An unplaced gradient gets its span from the bounds of its own path, and an empty
                // path has none to give.
                const std::optional<PathBox> box = pathBox(*path);
                if (!box) {
                    qFatal("Flag %s, layer %d: a gradient over an empty path", qPrintable(m_name), m_layer);
                }
                span = boxRuleSpan(*box);
            }
            // A list of stops replaces the two colours; without one, they sit at positions 0 and
            // 1.
            if (row.fill.stopCount > 0) {
                layer.fill =
                    LinearGradientBrush{{row.fill.stops, row.fill.stops + row.fill.stopCount}, span.start, span.end};
            } else {
                layer.fill = LinearGradientBrush{{{0, row.fill.first}, {1, row.fill.second}}, span.start, span.end};
            }
        } else {
            layer.fill = SolidBrush{row.fill.first};
        }
        layer.fillAlpha = row.fillAlpha;
        // The default stroke colour 0 has zero alpha, so a layer without a stroke of its own shows
        // none despite the width of 1.
        layer.stroke = SolidBrush{row.stroke.colour};
        layer.strokeAlpha = row.strokeAlpha;
        layer.strokeWidth = row.stroke.width;
        layer.strokeCap = row.stroke.cap;
        // Moved only now, because the gradient above still reads the path.
        layer.path = std::move(*path);
        m_builder.addPath(std::move(layer));
    }

    QString m_name;
    FlagImageBuilder m_builder;
    int m_layer = 0;
};

} // namespace

FlagImage buildFlag(QStringView name, std::span<const rows::Row> rows)
{
    Walk walk(name);
    walk.add(rows);
    return walk.build();
}

} // namespace tanvex::common::flags
