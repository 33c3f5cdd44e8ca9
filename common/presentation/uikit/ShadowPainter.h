#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::uikit {

// A blurred, coloured rounded rectangle: the caster is the item less `extent` on every side,
// moved by `offset`; it is painted in `color` with its alpha replaced by `alpha`, then blurred
// with a Gaussian of sigma blurRadius / 2. `extent` leaves the blur room to fade out. AppShadow
// places it around an element.
class ShadowPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY changed)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY changed)
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY changed)
    Q_PROPERTY(double extent READ extent NOTIFY changed)

public:
    explicit ShadowPainter(QQuickItem* parent = nullptr);

    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& c);
    [[nodiscard]] double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double r);
    [[nodiscard]] double alpha() const { return m_alpha; }
    void setAlpha(double a);
    [[nodiscard]] QPointF offset() const { return m_offset; }
    void setOffset(QPointF o);
    // Room around the caster: three sigmas plus the offset.
    [[nodiscard]] double extent() const;

    // The shadow of a caster of `size` for these settings, at `scale` pixels per unit; the
    // picture covers the caster grown by extent() on every side.
    [[nodiscard]] QImage render(QSizeF size, double scale) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    void changedNow();

    double m_cornerRadius = 16.0;
    QColor m_color;
    double m_blurRadius = 16.0;
    double m_alpha = 0.4;
    QPointF m_offset;
};

} // namespace tanvex::common::uikit
