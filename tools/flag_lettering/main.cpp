// Developer tool, not shipped: writes the lettering of the Californian flag ("CALIFORNIA REPUBLIC")
// as path data, from the outlines of a font's capitals. The flag image carries the output as fixed
// data (common/flags/vectors/FlagVectorUsCa.cpp), so no font is read when it is drawn.
//   tanvex_flag_lettering <font file>
// Each distinct letter is scaled onto its place: its x range on the flag and the cap height
// y 9.58-10.98 (the leg of R to 10.996). A letter that comes again is the same outline moved. In
// each glyph the outer contour comes first, its counters after it.
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

struct Placed {
    char letter;
    double left;
    double right;
};

// The letters in order with their x ranges.
const Placed Letters[] = {
    {'C', 2.5, 3.406},     {'A', 3.396, 4.304},   {'L', 4.408, 5.158},   {'I', 5.266, 5.528},  {'F', 5.756, 6.502},
    {'O', 6.51, 7.526},    {'R', 7.628, 8.516},   {'N', 8.62, 9.524},    {'I', 9.672, 9.934},  {'A', 10.036, 10.944},
    {'R', 11.346, 12.234}, {'E', 12.338, 13.082}, {'P', 13.27, 14.15},   {'U', 14.194, 15.08}, {'B', 15.15, 16.038},
    {'L', 16.182, 16.932}, {'I', 17.04, 17.302},  {'C', 17.458, 18.364},
};
constexpr double Top = 9.58;
constexpr double Baseline = 10.98;
constexpr double LegOfR = 10.996;

QString number(double value)
{
    QString text = QString::number(std::round(value * 10000) / 10000, 'f', 4);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

// The contours of a path, largest first.
std::vector<QPainterPath> contours(const QPainterPath& path)
{
    std::vector<QPainterPath> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.emplace_back();
            out.back().moveTo(e);
        } else if (e.isLineTo()) {
            out.back().lineTo(e);
        } else if (e.isCurveTo()) {
            out.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    auto area = [](const QPainterPath& p) {
        const QRectF r = p.boundingRect();
        return r.width() * r.height();
    };
    // An insertion sort keeps contours of equal size in the font's order.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && area(out[j]) > area(out[j - 1]); --j) {
            std::swap(out[j], out[j - 1]);
        }
    }
    return out;
}

QString pathData(const std::vector<QPainterPath>& glyph, double dx)
{
    QString text;
    auto point = [&](const QPointF& p) { return number(p.x() + dx) + u' ' + number(p.y()); };
    for (const QPainterPath& contour : glyph) {
        for (int i = 0; i < contour.elementCount(); ++i) {
            const QPainterPath::Element e = contour.elementAt(i);
            if (e.isMoveTo()) {
                text += u'M' + point(e);
            } else if (e.isLineTo()) {
                text += u'L' + point(e);
            } else if (e.isCurveTo()) {
                text +=
                    u'C' + point(e) + u' ' + point(contour.elementAt(i + 1)) + u' ' + point(contour.elementAt(i + 2));
                i += 2;
            }
        }
        text += u'Z';
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tanvex_flag_lettering <font file>\n");
        return 2;
    }
    const QRawFont font(QString::fromLocal8Bit(argv[1]), 1000);
    if (!font.isValid()) {
        std::fprintf(stderr, "tanvex_flag_lettering: cannot read the font %s\n", argv[1]);
        return 1;
    }
    std::map<char, std::vector<QPainterPath>> made; // each letter at its first place
    std::map<char, double> firstLeft;
    QString data;
    for (const Placed& placed : Letters) {
        if (!made.contains(placed.letter)) {
            const QList<quint32> glyphs = font.glyphIndexesForString(QString(QLatin1Char(placed.letter)));
            const QPainterPath outline = font.pathForGlyph(glyphs.value(0));
            const QRectF box = outline.boundingRect();
            if (box.isEmpty()) {
                std::fprintf(stderr, "tanvex_flag_lettering: the font has no %c\n", placed.letter);
                return 1;
            }
            const double bottom = placed.letter == 'R' ? LegOfR : Baseline;
            QTransform onto;
            onto.translate(placed.left, Top);
            onto.scale((placed.right - placed.left) / box.width(), (bottom - Top) / box.height());
            onto.translate(-box.left(), -box.top());
            made[placed.letter] = contours(onto.map(outline));
            firstLeft[placed.letter] = placed.left;
        }
        data += pathData(made[placed.letter], placed.left - firstLeft[placed.letter]);
    }
    std::printf("%s\n", qPrintable(data));
    return 0;
}
