#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <mutex>

class QPainter;
class QSvgRenderer;

namespace tanvex::common::cupertino {
struct VectorImage;
}
namespace tanvex::common::flags {
struct FlagImage;
}

namespace tanvex::common::icons {

// One drawing of a built-in icon: a drawing of the Cupertino kit or a flag image (both shared,
// not copied), or an SVG file of the resource system. Immutable once made; painting is safe from any thread.
class IconDrawing {
public:
    explicit IconDrawing(const cupertino::VectorImage& image);
    explicit IconDrawing(const flags::FlagImage& image);
    // `svgPath` is a resource path (":/tanvex/icons/..."); the default size is the file's
    // width and height, the viewport its viewBox.
    IconDrawing(QString name, const QString& svgPath, bool autoMirror);
    ~IconDrawing();
    IconDrawing(const IconDrawing&) = delete;
    IconDrawing& operator=(const IconDrawing&) = delete;

    [[nodiscard]] const QString& name() const { return m_name; }
    // In dp.
    [[nodiscard]] QSizeF defaultSize() const { return m_defaultSize; }
    [[nodiscard]] QSizeF viewport() const { return m_viewport; }
    // Mirrored horizontally in right-to-left layouts.
    [[nodiscard]] bool autoMirror() const { return m_autoMirror; }
    // False when the SVG file was missing or unreadable (then nothing is drawn).
    [[nodiscard]] bool isValid() const;

    // Draws the picture stretched into `target`. A valid `tint` colours every drawn pixel,
    // keeping its coverage (source-in). `rightToLeft` mirrors an auto-mirrored drawing.
    void paint(QPainter& painter, const QRectF& target, const QColor& tint = QColor(), bool rightToLeft = false) const;
    // The picture drawn into a transparent bitmap of `pixels`.
    [[nodiscard]] QImage render(const QSize& pixels, const QColor& tint = QColor(), bool rightToLeft = false) const;

private:
    void paintUntinted(QPainter& painter, const QRectF& target) const;

    QString m_name;
    QSizeF m_defaultSize;
    QSizeF m_viewport;
    bool m_autoMirror = false;
    const cupertino::VectorImage* m_vector = nullptr;
    const flags::FlagImage* m_flag = nullptr;
    std::unique_ptr<QSvgRenderer> m_svg;
    mutable std::mutex m_svgLock; // QSvgRenderer is not made for concurrent use
};

} // namespace tanvex::common::icons
