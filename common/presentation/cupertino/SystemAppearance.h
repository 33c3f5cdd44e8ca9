#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanvex::common::cupertino {

// Whether the desktop is in a dark appearance, judged from the application palette (a window
// colour darker than mid grey); follows palette changes.
class SystemAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)

public:
    explicit SystemAppearance(QObject* parent = nullptr);

    [[nodiscard]] bool isDark() const { return m_dark; }
    [[nodiscard]] static SystemAppearance* instance();

Q_SIGNALS:
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    bool m_dark = false;
};

} // namespace tanvex::common::cupertino
