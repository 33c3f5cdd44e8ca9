#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::vpn {

// A country's flag cut to the circle of the item, scaled to cover it (cropping its sides), with
// an optional ring of `borderWidth` in `borderColor`. `hasFlag` is false for a code the flag
// lookup has no image for; the item then draws nothing and the caller shows its fallback.
//   RoundFlag { width: 32; height: 32; countryCode: "DE"; borderColor: AppColors.bg3; borderWidth: 1 }
class RoundFlag : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY countryCodeChanged)
    Q_PROPERTY(bool hasFlag READ hasFlag NOTIFY countryCodeChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)

public:
    explicit RoundFlag(QQuickItem* parent = nullptr);

    [[nodiscard]] QString countryCode() const { return m_code; }
    void setCountryCode(const QString& code);
    [[nodiscard]] bool hasFlag() const;
    [[nodiscard]] QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    [[nodiscard]] double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void countryCodeChanged();
    void appearanceChanged();

private:
    QString m_code;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
};

// Paints the backdrop colour over the four corners outside a rounded rectangle of the item's
// size: a rounded clip of what lies below it, for renderers that cannot clip to a shape.
//   Item { DataImage { anchors.fill: parent } CornerMask { anchors.fill: parent; radius: 20; color: AppColors.bg1 } }
class CornerMask : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)

public:
    explicit CornerMask(QQuickItem* parent = nullptr);

    [[nodiscard]] double radius() const { return m_radius; }
    void setRadius(double radius);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void appearanceChanged();

private:
    double m_radius = 0;
    QColor m_color = Qt::transparent;
};

} // namespace tanvex::app::ui::vpn
