/*
 * Hands out the app's fonts and the two pop-up text styles. Each family is built from its face
 * table on the first call and shared by later callers; the QML-facing font methods only forward to
 * it. A style carries just a colour, a size and a weight, and applyTo lays the latter two over a
 * font chosen by the caller.
 */
#include "app/theme/AppTypography.h"

#include "common/presentation/theme/AppColors.h"

#include <QImage>
#include <QPainter>

namespace tanvex::app {

QFont AppTextStyle::applyTo(const QFont& base) const
{
    QFont font = base;
    // Sizes become whole pixels here: the title's 22.5 sets 23, while 0 keeps the base's size.
    if (pixelSize > 0) {
        font.setPixelSize(wholePixelSize(pixelSize));
    }
    if (fontWeight > 0) {
        font.setStyleName(QString()); // the weight picks the face again
        font.setWeight(static_cast<QFont::Weight>(fontWeight));
    }
    return font;
}

AppTypography::AppTypography(QObject* parent) : QObject(parent)
{
}

const AppFontFamily& AppTypography::main()
{
    static const AppFontFamily family(mainFontFaces());
    return family;
}

const AppFontFamily& AppTypography::display()
{
    static const AppFontFamily family(displayFontFaces());
    return family;
}

void AppTypography::prepareMainFonts(const QList<std::pair<int, int>>& styles)
{
    static const QString sample =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;-'()&%+/\u2019\u2026");
    // The small image is thrown away; drawing is what makes Qt build the font engines and shape
    // the glyphs.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (const auto& [weight, pixelSize] : styles) {
        painter.setFont(main().font(weight, pixelSize));
        painter.drawText(QPointF(0, 4), sample);
    }
}

AppTextStyle AppTypography::titleStyle()
{
    return AppTextStyle{common::presentation::AppColors::Default.text1.toQColor(), 22.5, 600};
}

AppTextStyle AppTypography::descriptionStyle()
{
    return AppTextStyle{common::presentation::AppColors::Default.text2.toQColor(), 15, 0};
}

QFont AppTypography::mainFont(int weight, double pixelSize) const
{
    return main().font(weight, pixelSize);
}

QFont AppTypography::displayFont(int weight, double pixelSize) const
{
    return display().font(weight, pixelSize);
}

} // namespace tanvex::app
