#pragma once

#include "common/presentation/animation/AnimatedNumber.h"
#include "common/presentation/animation/FrameTimer.h"
#include "common/presentation/cupertino/ActivityIndicatorGeometry.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace tanvex::common::cupertino {

// The kit's busy indicator: a ring of `count` petals with a bright head and a fading tail that
// step around once per `durationMillis`. Setting `progress` (0..1) makes it the progress variant:
// petals light up one after another, and at 1 it spins and swings from -88 to 180 degrees.
//   CupertinoActivityIndicator { }                       // spinner, 30 x 30
//   CupertinoActivityIndicator { progress: loaded / total }
// Bad arguments draw nothing and log the error.
class CupertinoActivityIndicator : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
    Q_PROPERTY(double innerRadius READ innerRadius WRITE setInnerRadius NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(int durationMillis READ durationMillis WRITE setDurationMillis NOTIFY changed)
    Q_PROPERTY(double minAlpha READ minAlpha WRITE setMinAlpha NOTIFY changed)
    Q_PROPERTY(bool progressVariant READ isProgressVariant NOTIFY changed)
    Q_PROPERTY(QString errorString READ errorString NOTIFY changed)

public:
    static constexpr double MinAlpha = 0.1;
    static constexpr double Size = 30.0;
    static constexpr int Count = 8;
    static constexpr int DurationMillis = 1000;

    explicit CupertinoActivityIndicator(QQuickItem* parent = nullptr);

    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double progress);
    [[nodiscard]] double size() const { return m_size; }
    void setSize(double size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] int count() const { return m_count; }
    void setCount(int count);
    [[nodiscard]] double innerRadius() const { return m_innerRadius; }
    void setInnerRadius(double r);
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double w);
    [[nodiscard]] int durationMillis() const { return m_durationMillis; }
    void setDurationMillis(int ms);
    [[nodiscard]] double minAlpha() const { return m_minAlpha; }
    void setMinAlpha(double a);
    [[nodiscard]] bool isProgressVariant() const { return m_progressVariant; }
    [[nodiscard]] QString errorString() const { return m_error; }

    // Head position (0..count) and layer rotation (degrees) at this moment.
    [[nodiscard]] double head() const;
    [[nodiscard]] double layerRotation() const;
    // The petals to draw now, or the failure of the arguments.
    [[nodiscard]] Result<std::vector<Petal>> currentPetals() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void changedAll();
    void updateFrames();

    double m_progress = 1.0;
    bool m_progressVariant = false;
    double m_size = Size;
    QColor m_color = QColor::fromRgba(0xFF7F7F7F);
    int m_count = Count;
    double m_innerRadius = 1.0 / 3.0;
    double m_strokeWidth = std::numeric_limits<double>::quiet_NaN();
    int m_durationMillis = DurationMillis;
    double m_minAlpha = MinAlpha;
    QString m_error;
    qint64 m_startMs;
    animation::AnimatedNumber m_swing;
    animation::FrameTimer m_frames;
};

} // namespace tanvex::common::cupertino
