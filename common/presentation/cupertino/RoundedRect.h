#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// A filled rectangle with its own radius on each corner (Rectangle has one radius for all).
//   RoundedRect { color: "#2e3038"; topLeftRadius: 16; topRightRadius: 16 }
class RoundedRect : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double topLeftRadius READ topLeftRadius WRITE setTopLeftRadius NOTIFY changed)
    Q_PROPERTY(double topRightRadius READ topRightRadius WRITE setTopRightRadius NOTIFY changed)
    Q_PROPERTY(double bottomRightRadius READ bottomRightRadius WRITE setBottomRightRadius NOTIFY changed)
    Q_PROPERTY(double bottomLeftRadius READ bottomLeftRadius WRITE setBottomLeftRadius NOTIFY changed)

public:
    explicit RoundedRect(QQuickItem* parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& c);
    [[nodiscard]] double topLeftRadius() const { return m_radii[0]; }
    void setTopLeftRadius(double r) { setRadius(0, r); }
    [[nodiscard]] double topRightRadius() const { return m_radii[1]; }
    void setTopRightRadius(double r) { setRadius(1, r); }
    [[nodiscard]] double bottomRightRadius() const { return m_radii[2]; }
    void setBottomRightRadius(double r) { setRadius(2, r); }
    [[nodiscard]] double bottomLeftRadius() const { return m_radii[3]; }
    void setBottomLeftRadius(double r) { setRadius(3, r); }

    // The outline for `rect`, each radius limited to half the shorter side.
    [[nodiscard]] static QPainterPath shape(const QRectF& rect, const std::array<double, 4>& radii);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    void setRadius(int corner, double r);

    QColor m_color{Qt::white};
    std::array<double, 4> m_radii{0, 0, 0, 0};
};

} // namespace tanvex::common::cupertino
