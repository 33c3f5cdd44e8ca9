// The contact sheet of the flag images, for looking at them: every flag the lookup has, at
// 84 × 60 px (4 px per unit), in rows of twelve with its code below it.
//   tanvex_flag_sheet <output.png>
#include "common/flags/CountryFlagVector.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/flags/image/FlagRenderer.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int FlagWidth = 84;
constexpr int FlagHeight = 60;
constexpr int Columns = 12;
constexpr int Margin = 12;
constexpr int LabelHeight = 18;
// A cell carries its margin on the right and bottom only, so the sheet adds one more for the left
// and top edges: 12 × 96 + 12 = 1164 px wide.
constexpr int CellWidth = FlagWidth + Margin;
constexpr int CellHeight = FlagHeight + LabelHeight + Margin;

} // namespace

// Returns 2 for a wrong argument count, 1 when a later step fails and 0 once the sheet is written.
int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin while being constructed.
    // Offscreen needs no display; a platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tanvex_flag_sheet <output.png>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    struct Flag {
        QString code;
        // Not owned: the image has to stay valid until the drawing loop is over.
        const tanvex::common::flags::FlagImage* image;
    };
    std::vector<Flag> drawn;
    for (QLatin1StringView code : tanvex::common::flags::countryFlagCodes()) {
        // A code without an image is skipped here, so it leaves no gap in the grid.
        if (const auto* image = tanvex::common::flags::countryFlagVector(code)) {
            drawn.push_back({code, image});
        }
    }
    if (drawn.empty()) {
        std::fprintf(stderr, "tanvex_flag_sheet: the lookup has no flag\n");
        return 1;
    }

    // Rounds up: 24 flags give 2 rows, 25 give 3.
    const int rows = (static_cast<int>(drawn.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * CellWidth + Margin, rows * CellHeight + Margin, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x5A, 0x5E, 0x66));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const int column = static_cast<int>(i) % Columns;
        const int row = static_cast<int>(i) / Columns;
        // Flag 13 falls in column 1, row 1, at x = 108, y = 102.
        const QRectF flag(Margin + column * CellWidth, Margin + row * CellHeight, FlagWidth, FlagHeight);
        tanvex::common::flags::paintFlagImage(painter, *drawn[i].image, flag);
        // Set again for each label, whatever pen the flag drawing left.
        painter.setPen(Qt::white);
        painter.drawText(QRectF(flag.left(), flag.bottom() + 2, FlagWidth, LabelHeight - 2),
                         Qt::AlignHCenter | Qt::AlignTop, drawn[i].code);
    }
    painter.end();
    // Encoded in memory first, so a failed encoding never touches the output file.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !sheet.save(&buffer, "PNG")) {
        std::fprintf(stderr, "tanvex_flag_sheet: cannot draw the sheet\n");
        return 1;
    }
    if (const auto written = tanvex::common::utils::writeWholeFile(output, png); !written) {
        std::fprintf(stderr, "tanvex_flag_sheet: cannot write %s: %s\n", argv[1], qPrintable(written.error().message));
        return 1;
    }
    std::printf("%zu flags drawn into %s\n", drawn.size(), argv[1]);
    return 0;
}
