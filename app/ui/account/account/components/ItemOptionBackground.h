#pragma once

#include <QColor>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::account {

// The divider above an element: a line of `stroke` across its width in the band just above its
// top edge (outside it). `element` is the element's rectangle in the painter's coordinates.
void drawTopLine(QPainter& painter, const QRectF& element, const QColor& color, double stroke = 1.0);
// The divider at the bottom of an element: the band of `stroke` just inside its bottom edge.
void drawBottomLine(QPainter& painter, const QRectF& element, const QColor& color, double stroke = 1.0);

// The corner radius of a grouped row's card.
inline constexpr double OptionCornerRadius = 20.0;

// Paints what a grouped row draws behind its content: on a wide window the card (`surfaceColor`
// in a rectangle whose top corners are rounded for the first row and bottom ones for the last);
// the divider lines (narrow: above the first row and below the last; both: below every row but
// the last); then `rowColor`, the row's own background, in the card's shape (a plain rectangle
// on a narrow window), which lies over the line inside the bottom edge. With `bottomLine` the row
// also draws a line inside its bottom edge whatever its place (the devices list's rows do), cut
// to the card's shape on a wide window. Painted, not clipped, so the rounding shows with the
// software renderer too.
//
// The item reaches one line width above the row, for the line drawn there: place it at
// y = -lineWidth with the row's width and height + lineWidth (AppItemOptionBackground does).
class OptionRowPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFirst MEMBER m_isFirst WRITE setIsFirst NOTIFY changed)
    Q_PROPERTY(bool isLast MEMBER m_isLast WRITE setIsLast NOTIFY changed)
    Q_PROPERTY(bool wide MEMBER m_wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(QColor surfaceColor MEMBER m_surfaceColor WRITE setSurfaceColor NOTIFY changed)
    Q_PROPERTY(QColor dividerColor MEMBER m_dividerColor WRITE setDividerColor NOTIFY changed)
    Q_PROPERTY(QColor rowColor MEMBER m_rowColor WRITE setRowColor NOTIFY changed)
    Q_PROPERTY(double lineWidth MEMBER m_lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(bool bottomLine MEMBER m_bottomLine WRITE setBottomLine NOTIFY changed)

public:
    explicit OptionRowPainter(QQuickItem* parent = nullptr);

    void setIsFirst(bool v) { set(m_isFirst, v); }
    void setIsLast(bool v) { set(m_isLast, v); }
    void setWide(bool v) { set(m_wide, v); }
    void setSurfaceColor(const QColor& v) { set(m_surfaceColor, v); }
    void setDividerColor(const QColor& v) { set(m_dividerColor, v); }
    void setRowColor(const QColor& v) { set(m_rowColor, v); }
    void setLineWidth(double v) { set(m_lineWidth, v); }
    void setBottomLine(bool v) { set(m_bottomLine, v); }

    // The row's shape on a wide window, in `element`.
    [[nodiscard]] static QPainterPath cardShape(const QRectF& element, bool isFirst, bool isLast);
    // Paints a row of `element` (the rectangle of the row itself) as described above.
    static void paintRow(QPainter& painter, const QRectF& element, bool isFirst, bool isLast, bool wide,
                         const QColor& surfaceColor, const QColor& dividerColor, const QColor& rowColor,
                         double lineWidth, bool bottomLine = false);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void set(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            Q_EMIT changed();
            update();
        }
    }

    bool m_isFirst = false;
    bool m_isLast = false;
    bool m_wide = false;
    QColor m_surfaceColor;
    QColor m_dividerColor;
    QColor m_rowColor;
    double m_lineWidth = 1.0;
    bool m_bottomLine = false;
};

} // namespace tanvex::app::ui::account
