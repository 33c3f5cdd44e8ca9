#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanvex::common::cupertino {

// Turns a horizontal drag on a switch's thumb into value requests. A drag starts at `dragSpan`
// when the switch is on and at 0 when it is off, and adds up its movement; an offset below 0
// requests false, one beyond `dragSpan` true, anything between nothing. A request is made when
// that mapping changes (so once per crossing, however far the drag goes on).
class SwitchDragTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double dragSpan READ dragSpan WRITE setDragSpan NOTIFY dragSpanChanged)
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)

public:
    explicit SwitchDragTracker(QObject* parent = nullptr);

    [[nodiscard]] double dragSpan() const { return m_span; }
    void setDragSpan(double span);
    [[nodiscard]] double offset() const { return m_offset; }

    Q_INVOKABLE void start(bool checked);
    Q_INVOKABLE void moveBy(double dx);

Q_SIGNALS:
    void requested(bool checked);
    void dragSpanChanged();
    void offsetChanged();

private:
    void setOffset(double offset);
    void map();

    double m_span = 0.0;
    double m_offset = 0.0;
    // The last mapping seen: unset before the first; inner none for "no request".
    std::optional<std::optional<bool>> m_last;
};

} // namespace tanvex::common::cupertino
