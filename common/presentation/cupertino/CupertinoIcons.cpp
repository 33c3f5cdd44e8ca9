/*
 * Defines the kit's icons as vector paths in code and finds them by name. Small helpers build
 * lines, arcs and circles, outline() turns a centre line into a filled shape, and make() packs the
 * finished paths with a name and size. Each icon is an accessor function holding a static image
 * that is built on its first call. byName maps a string to such an accessor, so an icon's name has
 * to agree in its accessor, its name list and the lookup table.
 */
#include "common/presentation/cupertino/CupertinoIcons.h"

#include <QPainterPathStroker>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

namespace tanvex::common::cupertino {

namespace {

using Points = std::initializer_list<QPointF>;

// With closed set, the last point is joined to the first, so a later stroke gives that corner a
// round join like the others instead of two line ends.
QPainterPath polyline(Points pts, bool closed = false)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : pts) {
        if (first) {
            p.moveTo(pt);
            first = false;
        } else {
            p.lineTo(pt);
        }
    }
    if (closed) {
        p.closeSubpath();
    }
    return p;
}

// The filled outline of a line drawn along `center`.
QPainterPath outline(const QPainterPath& center, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    // The stroke lies half on each side of the centre line, which decides how close a shape may
    // come to the viewport edge. A circle of radius 10.9 drawn with width 1.9 reaches 11.85, just
    // inside the 11.9531 half width of the circled icons. simplified() then removes the overlaps
    // that stroking creates at joins.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(center).simplified();
}

QPainterPath circle(QPointF c, double r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath arc(QPointF c, double r, double startDeg, double sweepDeg)
{
    QPainterPath p;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt measures these angles in degrees from three o'clock, counter-clockwise when positive.
    // Power's arc starts at 120 and sweeps 300, so it ends at 420, which is 60, and leaves a 60
    // degree gap at the top. A negative sweep runs clockwise: 180 with -180 goes from left over
    // the top to right. arcMoveTo puts the pen on the arc first; without it arcTo would add a line
    // from the origin.
    p.arcMoveTo(box, startDeg);
    p.arcTo(box, startDeg, sweepDeg);
    return p;
}

QPainterPath roundedRect(const QRectF& r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// Merges overlapping parts into one outline. Simply appending them would leave overlaps in the
// path, and under the odd-even rule, QPainterPath's default, those would show as holes.
QPainterPath unite(std::initializer_list<QPainterPath> parts)
{
    QPainterPath out;
    for (const auto& part : parts) {
        out = out.united(part);
    }
    return out.simplified();
}

VectorImage make(const char* name, double w, double h, std::initializer_list<QPainterPath> paths)
{
    VectorImage img;
    img.name = QString::fromLatin1(name);
    img.defaultSize = QSizeF(w, h);
    // Viewport and default size are equal, so path coordinates are in the same units as the icon's
    // default size. The order of the paths is kept, and plusCircle relies on that.
    img.viewport = QSizeF(w, h);
    for (const auto& p : paths) {
        img.paths.push_back(VectorPath{p});
    }
    return img;
}

// Stroke width shared by many of the icons, in path units. A larger value also pushes their outer
// edges towards the viewport border.
constexpr double Line = 1.9;

// The other three chevrons are this path put through mapped(), so an edit here changes all four.
// It spans 0 to 11.4609 across with its tip at (0, 10.1719). ChevronDown swaps the axes and flips:
// the tip goes to y = 11.4609 - 0 + 0.5098 = 11.9707, which leaves the same 0.5098 margin below it
// in the 12.4805 high viewport as above the arms.
QPainterPath chevronBackwardPath()
{
    QPainterPath p;
    p.moveTo(0, 10.1719);
    p.cubicTo(0, 10.4648, 0.1055, 10.7227, 0.3281, 10.9453);
    p.lineTo(9.6211, 20.0273);
    p.cubicTo(9.8203, 20.2383, 10.0781, 20.3438, 10.3828, 20.3438);
    p.cubicTo(10.9922, 20.3438, 11.4609, 19.8867, 11.4609, 19.2773);
    p.cubicTo(11.4609, 18.9727, 11.332, 18.7148, 11.1445, 18.5156);
    p.lineTo(2.6133, 10.1719);
    p.lineTo(11.1445, 1.8281);
    p.cubicTo(11.332, 1.6289, 11.4609, 1.3594, 11.4609, 1.0664);
    p.cubicTo(11.4609, 0.457, 10.9922, 0, 10.3828, 0);
    p.cubicTo(10.0781, 0, 9.8203, 0.1055, 9.6211, 0.3047);
    p.lineTo(0.3281, 9.3984);
    p.cubicTo(0.1055, 9.6094, 0, 9.8789, 0, 10.1719);
    p.closeSubpath();
    return p;
}

// Rebuilds a path with f applied to its points, control points included. A curve keeps its true
// shape only if f is affine, as the mirrors and axis swaps used here are.
QPainterPath mapped(const QPainterPath& p, const std::function<QPointF(QPointF)>& f)
{
    QPainterPath out;
    for (int i = 0; i < p.elementCount(); ++i) {
        const auto e = p.elementAt(i);
        const QPointF pt = f(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement: out.moveTo(pt); break;
        case QPainterPath::LineToElement: out.lineTo(pt); break;
        // A cubic is stored as three elements: this one holds the first control point, the next
        // two the second control point and the end. Skipping those two keeps them from being
        // visited again on their own.
        case QPainterPath::CurveToElement: {
            const auto c2 = p.elementAt(i + 1);
            const auto end = p.elementAt(i + 2);
            out.cubicTo(pt, f(QPointF(c2.x, c2.y)), f(QPointF(end.x, end.y)));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return out;
}

// A circle of four cubic arcs, clockwise on screen or not (for holes under the non-zero rule).
QPainterPath circleWound(QPointF c, double r, bool clockwise)
{
    // Control handle length as a fraction of the radius, the usual value for drawing a quarter
    // circle with one cubic.
    constexpr double k = 0.5522847498;
    // The path starts at three o'clock and y grows downwards, so with s = 1 the first arc goes to
    // the bottom, which is clockwise on screen; s = -1 goes to the top first.
    const double s = clockwise ? 1.0 : -1.0;
    QPainterPath p;
    p.moveTo(c.x() + r, c.y());
    p.cubicTo(c.x() + r, c.y() + s * k * r, c.x() + k * r, c.y() + s * r, c.x(), c.y() + s * r);
    p.cubicTo(c.x() - k * r, c.y() + s * r, c.x() - r, c.y() + s * k * r, c.x() - r, c.y());
    p.cubicTo(c.x() - r, c.y() - s * k * r, c.x() - k * r, c.y() - s * r, c.x(), c.y() - s * r);
    p.cubicTo(c.x() + k * r, c.y() - s * r, c.x() + r, c.y() - s * k * r, c.x() + r, c.y());
    p.closeSubpath();
    return p;
}

// Eight teeth around a ring with a hub: body clockwise, the ring's hole counter-clockwise.
QPainterPath gear()
{
    const QPointF c(12.539, 12.533);
    const int teeth = 8;
    const int points = teeth * 4;
    QPainterPath p;
    for (int i = 0; i < points; ++i) {
        // Four points make one tooth: two on the outer radius, then two on the inner. The step is
        // 360 / 32 = 11.25 degrees, and the half-step shift puts points 0 and 1 at -5.625 and
        // 5.625, so the first tooth is centred on three o'clock and the next on 45 degrees.
        const double step = 360.0 / points;
        const double angle = (i * step - step / 2.0) * M_PI / 180.0; // increasing: clockwise on screen
        const double r = (i % 4 == 0 || i % 4 == 1) ? 11.8 : 9.3;
        const QPointF pt(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (i == 0) {
            p.moveTo(pt);
        } else {
            p.lineTo(pt);
        }
    }
    p.closeSubpath();
    // Winding counts add up from the outside in: 1 in the body, 1 - 1 = 0 between radius 7.2 and
    // 3.4, and 1 again in the hub. Reversing either circle would change which parts are filled
    // under the non-zero rule.
    p.addPath(circleWound(c, 7.2, false));
    p.addPath(circleWound(c, 3.4, true));
    return p;
}

} // namespace

namespace CupertinoIcons {

// Defines an accessor whose static image is built on the first call and keeps its address
// afterwards, which byName depends on. The macro is variadic because the commas inside the braces
// of the make() call would otherwise split it into several arguments.
#define TANVEX_ICON(Name, ...)                                         \
    const VectorImage& Name()                                          \
    {                                                                  \
        static const VectorImage image = [] { return __VA_ARGS__; }(); \
        return image;                                                  \
    }

// The arc starts at the top and sweeps 290 degrees counter-clockwise, ending at 20 degrees, so the
// gap is at the upper right. The arrowhead's tip at (10.8, 9.1) sits by the arc's start, (10.35,
// 17.7 - 8.6 = 9.1), and points right.
TANVEX_ICON(ArrowClockwise, make("ArrowClockwise", 20.707, 28.043,
                                 {unite({outline(arc({10.35, 17.7}, 8.6, 90, 290), Line),
                                         outline(polyline({{7.6, 5.9}, {10.8, 9.1}, {7.6, 12.3}}), Line)})}))

TANVEX_ICON(Checkmark,
            make("Checkmark", 20.1914, 20.6836, {outline(polyline({{1.4, 11.6}, {7.4, 19.2}, {18.8, 1.5}}), 2.2)}))

TANVEX_ICON(CheckmarkCircle, make("CheckmarkCircle", 23.9062, 23.918,
                                  {outline(circle({11.9531, 11.959}, 10.9), Line),
                                   outline(polyline({{7.2, 12.3}, {10.4, 15.8}, {16.6, 7.9}}), Line)}))

TANVEX_ICON(ChevronBackward, make("ChevronBackward", 11.4609, 20.3555, {chevronBackwardPath()}))

TANVEX_ICON(ChevronForward,
            make("ChevronForward", 11.4609, 20.3555,
                 {mapped(chevronBackwardPath(), [](QPointF p) { return QPointF(11.4609 - p.x(), p.y()); })}))

TANVEX_ICON(ChevronDown,
            make("ChevronDown", 20.3555, 12.4805,
                 {mapped(chevronBackwardPath(), [](QPointF p) { return QPointF(p.y(), 11.4609 - p.x() + 0.5098); })}))

TANVEX_ICON(ChevronUp, make("ChevronUp", 20.3555, 12.4102,
                            {mapped(chevronBackwardPath(), [](QPointF p) { return QPointF(p.y(), p.x() + 0.4746); })}))

TANVEX_ICON(Envelope, make("Envelope", 25.875, 20.2148,
                           {unite({outline(roundedRect({1.0, 1.0, 23.875, 18.2148}, 3.0), Line),
                                   outline(polyline({{2.6, 3.4}, {12.9375, 11.6}, {23.3, 3.4}}), Line)})}))

TANVEX_ICON(ExclamationmarkTriangle,
            make("ExclamationmarkTriangle", 24.5625, 22.3945,
                 {outline(polyline({{12.2812, 1.5}, {23.2, 21.0}, {1.36, 21.0}}, true), Line),
                  unite({outline(polyline({{12.2812, 7.6}, {12.2812, 13.9}}), 2.2), circle({12.2812, 17.4}, 1.3)})}))

TANVEX_ICON(Gearshape, make("Gearshape", 25.0781, 25.0664, {gear()}))

TANVEX_ICON(InfoCircle,
            make("InfoCircle", 23.9062, 23.918,
                 {outline(circle({11.9531, 11.959}, 10.9), Line),
                  unite({outline(polyline({{11.9531, 10.6}, {11.9531, 17.3}}), 2.1), circle({11.9531, 7.1}, 1.35)})}))

TANVEX_ICON(Magnifyingglass, make("Magnifyingglass", 22.8984, 23.1211,
                                  {unite({outline(circle({9.3, 9.3}, 8.1), Line),
                                          outline(polyline({{15.3, 15.5}, {21.5, 21.8}}), 2.4)})}))

TANVEX_ICON(Paperplane,
            make("Paperplane", 24.5508, 25.9102,
                 {unite({outline(polyline({{23.3, 1.3}, {1.3, 10.7}, {10.6, 14.3}, {14.6, 24.6}}, true), Line),
                         outline(polyline({{10.6, 14.3}, {23.3, 1.3}}), Line)})}))

namespace {
QPainterPath pencil()
{
    const QPointF a(2.3, 16.7);
    const QPointF b(16.0, 3.0);
    const QPointF u = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-u.y(), u.x());
    const double h = 2.0;
    const QPointF neck = a + u * 4.2;
    const QPointF cap = b - u * 3.2;
    return unite({outline(polyline({a, neck + n * h, b + n * h, b - n * h, neck - n * h}, true), 1.6),
                  outline(polyline({cap + n * h, cap - n * h}), 1.6)});
}
} // namespace

TANVEX_ICON(Pencil, make("Pencil", 18.6677, 18.9746, {pencil()}))

namespace {
QPainterPath shoulders()
{
    // The top of the curve is at y = 13.4. Stroked 1.8 wide it begins at 12.5, while the head
    // above ends at 6.0 + 4.9 + 0.9 = 11.8, so the two stay 0.7 apart.
    QPainterPath p;
    p.moveTo(1.3, 20.9);
    p.cubicTo(1.3, 16.2, 5.4, 13.4, 10.2363, 13.4);
    p.cubicTo(15.07, 13.4, 19.17, 16.2, 19.17, 20.9);
    p.closeSubpath();
    return p;
}
} // namespace

TANVEX_ICON(Person, make("Person", 20.4727, 22.0898,
                         {unite({outline(circle({10.2363, 6.0}, 4.9), 1.8), outline(shoulders(), 1.8)})}))

namespace {
VectorImage plusCircle()
{
    QPainterPath frame;
    frame.moveTo(0, 0);
    frame.lineTo(23.9062, 0);
    frame.lineTo(23.9062, 23.918);
    frame.lineTo(0, 23.918);
    frame.closeSubpath();
    VectorImage img = make("PlusCircle", 23.9062, 23.918,
                           {frame, outline(circle({11.9531, 11.959}, 10.9), Line),
                            unite({outline(polyline({{11.9531, 6.9}, {11.9531, 17.0}}), 2.0),
                                   outline(polyline({{6.9, 11.959}, {17.0, 11.959}}), 2.0)})});
    // Index 0 is the viewport-sized frame, made fully transparent here. It must stay first in the
    // list above, or the ring or the plus would be hidden in its place.
    img.paths[0].fillAlpha = 0.0;
    img.paths[0].strokeAlpha = 0.0;
    return img;
}
} // namespace

TANVEX_ICON(PlusCircle, plusCircle())

namespace {
QPainterPath openBox()
{
    // Left open on purpose of shape: the top edge stops at 6.5 and resumes at 14.3. Round ends of
    // 0.95 narrow that gap to 7.45 to 13.35, and the arrow's shaft, 9.45 to 11.35, passes through
    // it untouched. Closing the path would draw a line across the shaft.
    QPainterPath p;
    p.moveTo(6.5, 10.6);
    p.lineTo(4.0, 10.6);
    p.cubicTo(2.2, 10.6, 1.0, 11.8, 1.0, 13.6);
    p.lineTo(1.0, 24.2);
    p.cubicTo(1.0, 26.0, 2.2, 27.2, 4.0, 27.2);
    p.lineTo(16.8, 27.2);
    p.cubicTo(18.6, 27.2, 19.8, 26.0, 19.8, 24.2);
    p.lineTo(19.8, 13.6);
    p.cubicTo(19.8, 11.8, 18.6, 10.6, 16.8, 10.6);
    p.lineTo(14.3, 10.6);
    return outline(p, Line);
}
} // namespace

TANVEX_ICON(SquareAndArrowUp,
            make("SquareAndArrowUp", 20.8008, 28.1836,
                 {openBox(), unite({outline(polyline({{10.4004, 1.6}, {10.4004, 18.2}}), Line),
                                    outline(polyline({{6.3, 5.7}, {10.4004, 1.6}, {14.5, 5.7}}), Line)})}))

namespace {
QPainterPath trash()
{
    // Body and handle are open paths whose ends lie at y = 5.6, the height of the lid line, so the
    // union joins them to it. Moving the lid means moving those end points as well.
    QPainterPath body;
    body.moveTo(3.3, 5.6);
    body.lineTo(4.6, 24.9);
    body.cubicTo(4.7, 26.3, 5.6, 27.2, 7.0, 27.2);
    body.lineTo(15.7, 27.2);
    body.cubicTo(17.1, 27.2, 18.0, 26.3, 18.1, 24.9);
    body.lineTo(19.4, 5.6);
    QPainterPath handle;
    handle.moveTo(7.7, 5.6);
    handle.lineTo(7.7, 3.4);
    handle.cubicTo(7.7, 2.2, 8.4, 1.5, 9.6, 1.5);
    handle.lineTo(13.1, 1.5);
    handle.cubicTo(14.3, 1.5, 15.0, 2.2, 15.0, 3.4);
    handle.lineTo(15.0, 5.6);
    return unite({outline(polyline({{1.0, 5.6}, {21.6875, 5.6}}), 1.8), outline(handle, 1.8), outline(body, 1.8),
                  outline(polyline({{8.4, 10.0}, {8.8, 22.6}}), 1.6),
                  outline(polyline({{11.3437, 10.0}, {11.3437, 22.6}}), 1.6),
                  outline(polyline({{14.3, 10.0}, {13.9, 22.6}}), 1.6)});
}
} // namespace

TANVEX_ICON(Trash, make("Trash", 22.6875, 28.1836, {trash()}))

TANVEX_ICON(Xmark, make("Xmark", 18.583, 18.5948,
                        {unite({outline(polyline({{1.5, 1.5}, {17.08, 17.09}}), 2.2),
                                outline(polyline({{17.08, 1.5}, {1.5, 17.09}}), 2.2)})}))

namespace {
QPainterPath hand()
{
    QPainterPath palm;
    palm.moveTo(6.0, 11.0);
    palm.lineTo(6.0, 18.5);
    palm.cubicTo(6.0, 22.5, 8.8, 25.3, 12.4, 25.3);
    palm.cubicTo(15.4, 25.3, 17.2, 23.6, 18.4, 21.2);
    palm.lineTo(21.3, 15.2);
    // The first finger runs down to 12.6, past the palm's start at (6.0, 11.0), so the two strokes
    // overlap and merge. The palm is an open line that ends at the right in (21.3, 15.2).
    return unite({outline(polyline({{6.0, 3.4}, {6.0, 12.6}}), 2.4), outline(polyline({{9.6, 2.0}, {9.6, 12.0}}), 2.4),
                  outline(polyline({{13.2, 2.4}, {13.2, 12.0}}), 2.4),
                  outline(polyline({{16.6, 4.4}, {16.6, 15.4}}), 2.4), outline(palm, Line)});
}
} // namespace

// The slash is a second path laid over the hand rather than united with it.
TANVEX_ICON(HandRaisedSlash,
            make("HandRaisedSlash", 23.3408, 26.8711, {hand(), outline(polyline({{2.0, 2.4}, {21.3, 25.0}}), 2.0)}))

TANVEX_ICON(Headphones,
            make("Headphones", 23.8594, 24.8555,
                 {unite({outline(arc({11.9297, 12.6}, 10.1, 180, -180), Line),
                         outline(polyline({{1.8297, 12.6}, {1.8297, 16.0}}), Line),
                         outline(polyline({{22.0297, 12.6}, {22.0297, 16.0}}), Line),
                         roundedRect({0.9, 14.4, 5.2, 9.5}, 2.0), roundedRect({17.76, 14.4, 5.2, 9.5}, 2.0)})}))

namespace {
QPainterPath bubble()
{
    // Both ends of the tail sit on the bottom edge, y = 5.2 + 14.6 = 19.8, so a change to the
    // rectangle's height has to move them too.
    return unite({outline(roundedRect({1.0, 5.2, 20.4, 14.6}, 5.0), Line),
                  outline(polyline({{5.6, 19.8}, {4.6, 23.4}, {10.4, 19.8}}), Line)});
}
} // namespace

TANVEX_ICON(MessageBadge, make("MessageBadge", 26.5781, 24.5508, {bubble(), circle({22.3, 4.28}, 3.8)}))

TANVEX_ICON(Power, make("Power", 23.9062, 25.2773,
                        {unite({outline(arc({11.9531, 14.0}, 9.9, 120, 300), 2.0),
                                outline(polyline({{11.9531, 1.4}, {11.9531, 12.0}}), 2.1)})}))

TANVEX_ICON(SquareOnSquare, make("SquareOnSquare", 24.7969, 24.5742,
                                 {outline(roundedRect({6.8, 1.0, 17.0, 16.6}, 3.0), 1.8),
                                  outline(roundedRect({1.0, 6.9, 17.0, 16.6}, 3.0), 1.8)}))

TANVEX_ICON(Timer, make("Timer", 23.9062, 23.918,
                        {outline(circle({11.9531, 11.959}, 10.9), Line),
                         unite({outline(polyline({{11.9531, 11.959}, {11.9531, 5.9}}), Line),
                                circle({11.9531, 11.959}, 1.7)})}))

namespace {
QPainterPath tray()
{
    QPainterPath p;
    p.moveTo(1.0, 17.0);
    p.lineTo(1.0, 22.6);
    p.cubicTo(1.0, 24.7, 2.4, 26.1, 4.5, 26.1);
    p.lineTo(23.1, 26.1);
    p.cubicTo(25.2, 26.1, 26.6, 24.7, 26.6, 22.6);
    p.lineTo(26.6, 17.0);
    p.lineTo(19.2, 17.0);
    // These two curves dip the top edge to y = 21.2 in the middle, below the arrow tip at 14.2.
    // closeSubpath then draws the remaining top edge from x = 8.4 back to 1.0.
    p.cubicTo(18.4, 19.8, 16.2, 21.2, 13.8164, 21.2);
    p.cubicTo(11.4, 21.2, 9.2, 19.8, 8.4, 17.0);
    p.closeSubpath();
    return outline(p, Line);
}
} // namespace

TANVEX_ICON(TrayAndArrowDown,
            make("TrayAndArrowDown", 27.6328, 27.1289,
                 {tray(), unite({outline(polyline({{13.8164, 1.2}, {13.8164, 14.2}}), Line),
                                 outline(polyline({{9.5, 9.9}, {13.8164, 14.2}, {18.1, 9.9}}), Line)})}))

TANVEX_ICON(WifiSlash, make("WifiSlash", 26.986, 25.1016,
                            {unite({outline(arc({13.493, 21.8}, 5.4, 45, 90), 2.0),
                                    outline(arc({13.493, 21.8}, 10.3, 45, 90), 2.0),
                                    outline(arc({13.493, 21.8}, 15.2, 45, 90), 2.0), circle({13.493, 21.8}, 1.8)}),
                             outline(polyline({{3.0, 1.6}, {24.0, 23.9}}), 2.0)}))

#undef TANVEX_ICON

QStringList standardNames()
{
    // A new icon needs its accessor, an entry in one of the two name lists and a row in byName's
    // table; nothing ties them together at compile time.
    return {QStringLiteral("ArrowClockwise"),
            QStringLiteral("Checkmark"),
            QStringLiteral("CheckmarkCircle"),
            QStringLiteral("ChevronBackward"),
            QStringLiteral("ChevronDown"),
            QStringLiteral("ChevronForward"),
            QStringLiteral("ChevronUp"),
            QStringLiteral("Envelope"),
            QStringLiteral("ExclamationmarkTriangle"),
            QStringLiteral("Gearshape"),
            QStringLiteral("InfoCircle"),
            QStringLiteral("Magnifyingglass"),
            QStringLiteral("Paperplane"),
            QStringLiteral("Pencil"),
            QStringLiteral("Person"),
            QStringLiteral("PlusCircle"),
            QStringLiteral("SquareAndArrowUp"),
            QStringLiteral("Trash"),
            QStringLiteral("Xmark")};
}

QStringList extendedNames()
{
    // Shares no name with standardNames(); the 19 names there and these 8 make up the 27 keys of
    // the table below.
    return {QStringLiteral("HandRaisedSlash"),  QStringLiteral("Headphones"),
            QStringLiteral("MessageBadge"),     QStringLiteral("Power"),
            QStringLiteral("SquareOnSquare"),   QStringLiteral("Timer"),
            QStringLiteral("TrayAndArrowDown"), QStringLiteral("WifiSlash")};
}

const VectorImage* byName(const QString& name)
{
    // The table holds function pointers, so filling it on the first lookup builds no images. Keys
    // are compared exactly, including case.
    static const std::map<QString, const VectorImage& (*)()> table = {
        {QStringLiteral("ArrowClockwise"), &ArrowClockwise},
        {QStringLiteral("Checkmark"), &Checkmark},
        {QStringLiteral("CheckmarkCircle"), &CheckmarkCircle},
        {QStringLiteral("ChevronBackward"), &ChevronBackward},
        {QStringLiteral("ChevronDown"), &ChevronDown},
        {QStringLiteral("ChevronForward"), &ChevronForward},
        {QStringLiteral("ChevronUp"), &ChevronUp},
        {QStringLiteral("Envelope"), &Envelope},
        {QStringLiteral("ExclamationmarkTriangle"), &ExclamationmarkTriangle},
        {QStringLiteral("Gearshape"), &Gearshape},
        {QStringLiteral("InfoCircle"), &InfoCircle},
        {QStringLiteral("Magnifyingglass"), &Magnifyingglass},
        {QStringLiteral("Paperplane"), &Paperplane},
        {QStringLiteral("Pencil"), &Pencil},
        {QStringLiteral("Person"), &Person},
        {QStringLiteral("PlusCircle"), &PlusCircle},
        {QStringLiteral("SquareAndArrowUp"), &SquareAndArrowUp},
        {QStringLiteral("Trash"), &Trash},
        {QStringLiteral("Xmark"), &Xmark},
        {QStringLiteral("HandRaisedSlash"), &HandRaisedSlash},
        {QStringLiteral("Headphones"), &Headphones},
        {QStringLiteral("MessageBadge"), &MessageBadge},
        {QStringLiteral("Power"), &Power},
        {QStringLiteral("SquareOnSquare"), &SquareOnSquare},
        {QStringLiteral("Timer"), &Timer},
        {QStringLiteral("TrayAndArrowDown"), &TrayAndArrowDown},
        {QStringLiteral("WifiSlash"), &WifiSlash},
    };
    auto it = table.find(name);
    // Calling the accessor builds the image if this is its first use and yields the static's
    // address, so repeated lookups return the same pointer. The caller must not delete it. An
    // empty or unknown name gives null.
    return it == table.end() ? nullptr : &it->second();
}

} // namespace CupertinoIcons

} // namespace tanvex::common::cupertino
