#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// The soft shadow that a rounded rectangle raised by `elevation` (dp) casts. The item covers the
// caster grown by `margin` (2 x elevation) on every side, so the blur has room:
//   ShadowRect { anchors.fill: thumb; anchors.margins: -margin; radius: thumb.radius; elevation: 4 }
class ShadowRect : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double elevation READ elevation WRITE setElevation NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double margin READ margin NOTIFY changed)

public:
    explicit ShadowRect(QQuickItem* parent = nullptr);

    [[nodiscard]] double radius() const { return m_radius; }
    void setRadius(double r);
    [[nodiscard]] double elevation() const { return m_elevation; }
    void setElevation(double e);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& c);
    [[nodiscard]] double margin() const { return 2.0 * m_elevation; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_radius = 0.0;
    double m_elevation = 0.0;
    QColor m_color = QColor::fromRgba(0x40000000);
};

} // namespace tanvex::common::cupertino
