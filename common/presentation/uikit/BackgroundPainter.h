#pragma once

#include "common/presentation/uikit/BackGroundScope.h"

#include <QColor>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::uikit {

// Paints `scope` over its whole size: the fill (a rectangle, or rounded by cornerRadius), then
// the outline when a border colour is set and borderWidth > 0. A rounded outline lies inside
// the area (inset by half the stroke, radius not reduced); a square one is centred on the edge.
void drawBackground(QPainter& painter, const BackGroundScope& scope);

// An element's background: place it first inside the element, filling it.
//   AppBackground { anchors.fill: parent; fillColor: AppColors.bg1; cornerRadius: 24; borderColor: AppColors.bg2 }
// An unset (invalid) colour draws nothing; a gradient (two colours or more, left to right)
// takes the colour's place; `circle` rounds the ends fully (cornerRadius is then half the
// smaller side).
class AppBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor MEMBER m_fillColor WRITE setFillColor NOTIFY changed)
    Q_PROPERTY(QVariantList fillGradient MEMBER m_fillGradient WRITE setFillGradient NOTIFY changed)
    Q_PROPERTY(double fillAlpha MEMBER m_fillAlpha WRITE setFillAlpha NOTIFY changed)
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(bool circle MEMBER m_circle WRITE setCircle NOTIFY changed)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(QVariantList borderGradient MEMBER m_borderGradient WRITE setBorderGradient NOTIFY changed)
    Q_PROPERTY(double borderWidth MEMBER m_borderWidth WRITE setBorderWidth NOTIFY changed)
    Q_PROPERTY(double borderAlpha MEMBER m_borderAlpha WRITE setBorderAlpha NOTIFY changed)

public:
    explicit AppBackground(QQuickItem* parent = nullptr);

    void setFillColor(const QColor& c) { set(m_fillColor, c); }
    void setFillGradient(const QVariantList& c) { set(m_fillGradient, c); }
    void setFillAlpha(double a) { set(m_fillAlpha, a); }
    void setCornerRadius(double r) { set(m_cornerRadius, r); }
    void setCircle(bool c) { set(m_circle, c); }
    void setBorderColor(const QColor& c) { set(m_borderColor, c); }
    void setBorderGradient(const QVariantList& c) { set(m_borderGradient, c); }
    void setBorderWidth(double w) { set(m_borderWidth, w); }
    void setBorderAlpha(double a) { set(m_borderAlpha, a); }

    // The configured scope for the current size (one unit per dp: the item paints in dp).
    [[nodiscard]] BackGroundScope scope() const;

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

    QColor m_fillColor;
    QVariantList m_fillGradient;
    double m_fillAlpha = 1.0;
    double m_cornerRadius = 0.0;
    bool m_circle = false;
    QColor m_borderColor;
    QVariantList m_borderGradient;
    double m_borderWidth = 1.0;
    double m_borderAlpha = 1.0;
};

} // namespace tanvex::common::uikit
