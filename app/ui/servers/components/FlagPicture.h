#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::servers {

// The flag of a country code, drawn to cover its box (cropped, centred), cut to the circle
// inside the box with `clipToCircle`. Painted, so the circle holds with the software renderer.
// `available` is false for a code without a flag (then nothing is drawn).
//   FlagPicture { width: 28; height: 28; code: "DE"; clipToCircle: true }
class FlagPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool clipToCircle READ clipToCircle WRITE setClipToCircle NOTIFY clipToCircleChanged)
    Q_PROPERTY(bool available READ available NOTIFY codeChanged)

public:
    explicit FlagPicture(QQuickItem* parent = nullptr);

    [[nodiscard]] const QString& code() const { return m_code; }
    void setCode(const QString& code);
    [[nodiscard]] bool clipToCircle() const { return m_clipToCircle; }
    void setClipToCircle(bool clip);
    [[nodiscard]] bool available() const { return m_available; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void codeChanged();
    void clipToCircleChanged();

private:
    QString m_code;
    bool m_clipToCircle = false;
    bool m_available = false;
};

} // namespace tanvex::app::ui::servers
