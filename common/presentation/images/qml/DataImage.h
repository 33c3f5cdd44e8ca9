#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/presentation/images/ImageData.h"

#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;

namespace tanvex::common::utils {
class LocaleManager;
class OverrideImagesUseCase;
} // namespace tanvex::common::utils

namespace tanvex::common::images {

class ImageLoader;

// What DataImage reads its pictures, its language and the remote replacements through. A
// missing service: resource and web pictures stay empty (no loader), the system language
// localises (no language manager), nothing is replaced (no replacements).
struct DataImageServices {
    std::shared_ptr<ImageLoader> loader;
    std::shared_ptr<utils::LocaleManager> localeManager;
    std::shared_ptr<utils::OverrideImagesUseCase> overrideImages;
};

// Draws an ImageData in its box: a resource picture (the "_zh" variant for the language "zh"),
// a web picture, a built-in vector icon or encoded bytes, optionally replaced by the web
// picture the remote configuration gives for its key, and optionally tinted by a brush (every
// drawn pixel keeps its coverage and takes the brush's colour). The picture is scaled by
// `contentScale` and placed by the two biases (-1 start, 0 centre, 1 end; top centre by
// default), then moved by the drawing layer (`layerScale` about the centre, `layerTranslation`)
// and cut to the box, or to the circle inside it with `clipToCircle`, or to the box with rounded
// corners of `cornerRadius`. With `smooth` false a scaled picture keeps its hard pixel edges (a
// QR code, say).
//   DataImageWithBrush { width: 24; height: 24; imageData: tab.image; tintBrush: gradient }
// While a picture loads or when it fails the element draws nothing; a failure is logged once
// for each value. Painted on the CPU, so it needs no shader effects.
class DataImageWithBrush : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant imageData READ imageData WRITE setImageData NOTIFY imageDataChanged)
    Q_PROPERTY(ContentScale contentScale READ contentScale WRITE setContentScale NOTIFY appearanceChanged)
    Q_PROPERTY(QVariant tintBrush READ tintBrush WRITE setTintBrush NOTIFY appearanceChanged)
    Q_PROPERTY(double horizontalBias READ horizontalBias WRITE setHorizontalBias NOTIFY appearanceChanged)
    Q_PROPERTY(double verticalBias READ verticalBias WRITE setVerticalBias NOTIFY appearanceChanged)
    Q_PROPERTY(bool overrideEnabled READ overrideEnabled WRITE setOverrideEnabled NOTIFY overrideEnabledChanged)
    Q_PROPERTY(bool clipToCircle READ clipToCircle WRITE setClipToCircle NOTIFY appearanceChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(double layerScale READ layerScale WRITE setLayerScale NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF layerTranslation READ layerTranslation WRITE setLayerTranslation NOTIFY appearanceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString requestedSource READ requestedSource NOTIFY statusChanged)
    Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY statusChanged)

public:
    enum class ContentScale { Fit, Crop, FillBounds, FillWidth, FillHeight, Inside, None };
    Q_ENUM(ContentScale)
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit DataImageWithBrush(QQuickItem* parent = nullptr);
    ~DataImageWithBrush() override;

    // The services of the items made by `engine` (set before they are made); without it the
    // registry's services are looked up.
    static void provideFor(QQmlEngine* engine, DataImageServices services);

    [[nodiscard]] QVariant imageData() const { return m_imageData; }
    void setImageData(const QVariant& value);
    [[nodiscard]] ContentScale contentScale() const { return m_contentScale; }
    void setContentScale(ContentScale scale);
    [[nodiscard]] QVariant tintBrush() const { return m_tintBrush; }
    void setTintBrush(const QVariant& brush);
    [[nodiscard]] double horizontalBias() const { return m_horizontalBias; }
    void setHorizontalBias(double bias);
    [[nodiscard]] double verticalBias() const { return m_verticalBias; }
    void setVerticalBias(double bias);
    [[nodiscard]] bool overrideEnabled() const { return m_overrideEnabled; }
    void setOverrideEnabled(bool enabled);
    [[nodiscard]] bool clipToCircle() const { return m_clipToCircle; }
    void setClipToCircle(bool clip);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] double layerScale() const { return m_layerScale; }
    void setLayerScale(double scale);
    [[nodiscard]] QPointF layerTranslation() const { return m_layerTranslation; }
    void setLayerTranslation(QPointF translation);
    [[nodiscard]] Status status() const { return m_status; }
    // What is loaded now (DataImageSource's describeRequest), empty without a value.
    [[nodiscard]] QString requestedSource() const { return m_requestedSource; }
    // The size of the picture drawn now, in dp (its shape, for boxes that follow it); empty
    // before one has loaded.
    [[nodiscard]] QSizeF pictureSize() const { return m_pictureSize; }

    // Where the picture goes in a box of `box`, for a picture of `picture`, before the layer.
    [[nodiscard]] static QRectF placement(QSizeF picture, QSizeF box, ContentScale scale, double horizontalBias,
                                          double verticalBias);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void imageDataChanged();
    void appearanceChanged();
    void overrideEnabledChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    // The colour brush of DataImage's `tint`.
    void setTintColor(std::optional<QColor> color);

private:
    void reload();
    void watchOverride(const QString& key);
    void startLoad();
    void fail(const QString& why);
    void setStatus(Status status, const QString& source);
    [[nodiscard]] QBrush tintFor(QSizeF size) const;

    DataImageServices m_services;
    bool m_live = false;
    coroutines::OwnedScope m_scope;
    coroutines::Job m_languageJob;
    coroutines::Job m_overrideJob;
    coroutines::Job m_loadJob;

    QVariant m_imageData;
    std::optional<ImageData> m_data;
    QString m_language;
    std::optional<QString> m_overrideKey;
    std::optional<QString> m_overrideAddress;
    ContentScale m_contentScale = ContentScale::Fit;
    QVariant m_tintBrush;
    std::optional<QColor> m_tintColor;
    double m_horizontalBias = 0.0;
    double m_verticalBias = -1.0;
    bool m_overrideEnabled = true;
    bool m_clipToCircle = false;
    double m_cornerRadius = 0;
    double m_layerScale = 1.0;
    QPointF m_layerTranslation;

    Status m_status = Status::Null;
    QString m_requestedSource;
    QString m_loggedFailure;
    QImage m_picture; // device pixels
    QSizeF m_pictureSize; // dp
    QSize m_loadedFor;
    double m_iconScale = 1.0;
};

// DataImageWithBrush with one tint colour (none: untinted):
//   DataImage { width: 20; height: 20; imageData: action.image; tint: action.tint }
class DataImage : public tanvex::common::images::DataImageWithBrush {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant tint READ tint WRITE setTint NOTIFY tintChanged)

public:
    explicit DataImage(QQuickItem* parent = nullptr) : DataImageWithBrush(parent) {}

    [[nodiscard]] QVariant tint() const { return m_tint; }
    // A colour (or its text), or null / undefined for none.
    void setTint(const QVariant& tint);

Q_SIGNALS:
    void tintChanged();

private:
    QVariant m_tint;
};

} // namespace tanvex::common::images
