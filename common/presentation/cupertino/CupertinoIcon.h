#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

struct VectorImage;

// Draws one of the kit's icons, tinted, scaled to the item (its implicit size is the icon's
// default size in dp).
//   CupertinoIcon { name: "ChevronBackward"; color: CupertinoTheme.contentColor }
class CupertinoIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit CupertinoIcon(QQuickItem* parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color;
    const VectorImage* m_image = nullptr;
};

} // namespace tanvex::common::cupertino
