#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::auth {

// The flag of a country or region code in a circle: scaled to cover the circle and aligned to
// its top start corner. `available` is false for a code without a flag image, and then nothing
// is drawn (the caller shows its own picture in its place).
//   RegionFlag { width: 20; height: 20; countryCode: "cn" }
class RegionFlag : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY countryCodeChanged)
    Q_PROPERTY(bool available READ available NOTIFY countryCodeChanged)

public:
    explicit RegionFlag(QQuickItem* parent = nullptr);

    [[nodiscard]] QString countryCode() const { return m_code; }
    void setCountryCode(const QString& code);
    [[nodiscard]] bool available() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void countryCodeChanged();

private:
    QString m_code;
};

} // namespace tanvex::app::ui::auth
