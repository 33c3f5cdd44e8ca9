/*
 * Paints a picture described by a data value into a QML item, with scaling, bias, tint and
 * clipping. Setters and the watched language and replacement streams change state and ask for a
 * polish; updatePolish then picks the image to show and obtains its pixels, at once for icons and
 * in-memory bytes, through a coroutine on the image loader for the rest. The result lands in
 * m_picture and m_pictureSize, which paint() places in the box. Loading starts only after
 * componentComplete has set m_live. The coroutines run in the item's own scope, which the
 * destructor cancels.
 */
#include "common/presentation/images/qml/DataImage.h"

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/OverrideImagesUseCase.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/icons/UsedIcons.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/qml/DataImageSource.h"
#include "common/presentation/theme/Brush.h"

#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>
#include <map>

Q_LOGGING_CATEGORY(lcDataImage, "tanvex.images.dataimage")

namespace tanvex::common::images {

namespace {

// Services set for particular engines; servicesFor looks here before it turns to the registry.
std::map<QQmlEngine*, DataImageServices>& provided()
{
    static std::map<QQmlEngine*, DataImageServices> services;
    return services;
}

// A service that cannot be resolved becomes null instead of an exception, so the item must check
// each service before using it.
template <class T>
std::shared_ptr<T> registered()
{
    try {
        return app::koin().get<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

DataImageServices servicesFor(QQmlEngine* engine)
{
    // An entry replaces the registry as a whole: a service left null in it is not looked up
    // elsewhere.
    if (auto it = provided().find(engine); it != provided().end()) {
        return it->second;
    }
    return {registered<ImageLoader>(), registered<utils::LocaleManager>(), registered<utils::OverrideImagesUseCase>()};
}

// The icon's scale on this platform: its Apple ratio on iOS and macOS, 1 on Android.
double iconScaleFor(const ImageFromVector& image)
{
    return utils::isApple(utils::platform()) ? icons::androidIOSRatio(image) : 1.0;
}

} // namespace

DataImageWithBrush::DataImageWithBrush(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

DataImageWithBrush::~DataImageWithBrush()
{
    // The coroutines capture this, so they are cancelled before the members they use go away.
    m_scope->cancel();
}

void DataImageWithBrush::provideFor(QQmlEngine* engine, DataImageServices services)
{
    provided()[engine] = std::move(services);
    // Without this, a later engine allocated at the same address would pick up the services of the
    // destroyed one.
    QObject::connect(engine, &QObject::destroyed, [engine]() { provided().erase(engine); });
}

void DataImageWithBrush::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_services = servicesFor(qmlEngine(this));
    m_language = systemLanguageCode();
    if (m_services.localeManager) {
        const auto locale = m_services.localeManager->locale();
        // The current language is taken before collecting, so a first emission that repeats it
        // causes no reload.
        m_language = locale.value();
        m_languageJob = m_scope->launch(locale.collect([this](QString language) {
            if (language != m_language) {
                m_language = std::move(language);
                reload();
            }
        }));
    }
    // Set only when services and language are known. Until then reload() and startLoad() return at
    // once, so properties set during creation are merely stored.
    m_live = true;
    reload();
}

void DataImageWithBrush::setImageData(const QVariant& value)
{
    const auto data = imageDataFromVariant(value);
    // Data is empty both for no value and for a value that is no image. The validity check tells
    // these apart, as they lead to different statuses.
    if (data == m_data && value.isValid() == m_imageData.isValid()) {
        return;
    }
    m_imageData = value;
    m_data = data;
    Q_EMIT imageDataChanged();
    reload();
}

void DataImageWithBrush::setContentScale(ContentScale scale)
{
    if (scale != m_contentScale) {
        m_contentScale = scale;
        Q_EMIT appearanceChanged();
        startLoad(); // a vector icon is drawn at its new size
    }
}

void DataImageWithBrush::setTintBrush(const QVariant& brush)
{
    // A colour set earlier takes precedence in tintFor, so it is dropped here. For the same reason
    // an unchanged brush still counts as a change while a colour is set.
    if (brush != m_tintBrush || m_tintColor) {
        m_tintBrush = brush;
        m_tintColor.reset();
        Q_EMIT appearanceChanged();
        update();
    }
}

// Replaces a brush as well: passing no colour leaves the picture untinted.
void DataImageWithBrush::setTintColor(std::optional<QColor> color)
{
    m_tintBrush = QVariant();
    m_tintColor = color;
    Q_EMIT appearanceChanged();
    update();
}

void DataImageWithBrush::setHorizontalBias(double bias)
{
    if (bias != m_horizontalBias) {
        m_horizontalBias = bias;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::setVerticalBias(double bias)
{
    if (bias != m_verticalBias) {
        m_verticalBias = bias;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::setOverrideEnabled(bool enabled)
{
    if (enabled != m_overrideEnabled) {
        m_overrideEnabled = enabled;
        Q_EMIT overrideEnabledChanged();
        reload();
    }
}

void DataImageWithBrush::setClipToCircle(bool clip)
{
    if (clip != m_clipToCircle) {
        m_clipToCircle = clip;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::setCornerRadius(double radius)
{
    if (radius != m_cornerRadius) {
        m_cornerRadius = radius;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::setLayerScale(double scale)
{
    if (scale != m_layerScale) {
        m_layerScale = scale;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::setLayerTranslation(QPointF translation)
{
    if (translation != m_layerTranslation) {
        m_layerTranslation = translation;
        Q_EMIT appearanceChanged();
        update();
    }
}

void DataImageWithBrush::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new pixels.
    if (newGeometry.size() != oldGeometry.size()) {
        startLoad();
    }
}

void DataImageWithBrush::reload()
{
    if (!m_live) {
        return;
    }
    if (!m_data) {
        if (m_imageData.isValid() && !m_imageData.isNull()) {
            fail(QStringLiteral("not an image value: ") + QString::fromLatin1(m_imageData.typeName()));
        } else {
            // Both jobs end first, so that a late result cannot bring a picture back into the
            // emptied item.
            m_loadJob.cancel();
            m_overrideJob.cancel();
            m_overrideKey.reset();
            m_picture = QImage();
            setStatus(Status::Null, QString());
            update();
        }
        return;
    }
    const auto key = overrideKey(*m_data, m_language);
    // The second condition restarts watching that never began or has ended, for example after
    // overrides were switched off and on again with the same key.
    if (key != m_overrideKey || !m_overrideJob.isActive()) {
        watchOverride(key.value_or(QString()));
        m_overrideKey = key;
    }
    startLoad();
}

void DataImageWithBrush::watchOverride(const QString& key)
{
    m_overrideJob.cancel();
    // The address belongs to the previous key and must not be applied to the new picture.
    m_overrideAddress.reset();
    if (!m_services.overrideImages || key.isEmpty() || !m_overrideEnabled) {
        return;
    }
    try {
        const auto stream = m_services.overrideImages->overrideImage(key);
        // Read at once so that the first load already uses the replacement, instead of fetching
        // the original and then switching.
        m_overrideAddress = stream.value();
        m_overrideJob = m_scope->launch(stream.collect([this](std::optional<QString> address) {
            if (address != m_overrideAddress) {
                m_overrideAddress = std::move(address);
                startLoad();
            }
        }));
    } catch (const std::exception& e) {
        qCInfo(lcDataImage) << "no image replacements:" << e.what();
    }
}

// Only schedules the work: several changes before the next frame, such as new data together with a
// new width and height, end in one updatePolish.
void DataImageWithBrush::startLoad()
{
    if (m_live) {
        polish();
    }
}

void DataImageWithBrush::updatePolish()
{
    if (!m_data) {
        return;
    }
    const ImageData shown = imageToShow(*m_data, m_language, m_overrideAddress, m_overrideEnabled);
    const QString source = describeRequest(shown);
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the picture is not short of pixels: a width of 33.5 at a ratio of 1.5 is 50.25
    // and becomes 51.
    const QSize boxPixels(static_cast<int>(std::ceil(width() * dpr)), static_cast<int>(std::ceil(height() * dpr)));

    if (const auto* vector = std::get_if<ImageFromVector>(&shown)) {
        // A load still running for an earlier picture would otherwise overwrite the icon when it
        // finishes.
        m_loadJob.cancel();
        try {
            const auto icon = icons::vector(*vector);
            // The tint is looked up only when the icon exists; otherwise color holds an empty
            // success and the message below comes from icon.
            const auto color = icon ? icons::tint(*vector) : Result<std::optional<presentation::Color>>();
            if (!icon || !color) {
                fail(icon ? color.error().message : icon.error().message);
                return;
            }
            const icons::IconDrawing& drawing = (*icon)();
            const QSizeF own = drawing.defaultSize();
            // Only the size of this rectangle is used, so the biases are left at zero; paint()
            // applies them.
            const QRectF target = placement(own, size(), m_contentScale, 0, 0);
            // A 24x24 icon fitted into a 48x48 box at a ratio of 2 is rendered at 96x96. The lower
            // limit of 1 avoids an empty image for a box without a size.
            const QSize pixels(std::max(1, static_cast<int>(std::lround(target.width() * dpr))),
                               std::max(1, static_cast<int>(std::lround(target.height() * dpr))));
            m_iconScale = iconScaleFor(*vector);
            m_picture = drawing.render(pixels, *color ? (*color)->toQColor() : QColor());
            // The icon's own size, not the rendered one, is kept: paint() runs placement() on it
            // again and arrives at the same target.
            m_pictureSize = own;
        } catch (const std::exception& e) { // the identity is not set yet
            fail(QString::fromUtf8(e.what()));
            return;
        }
        m_loggedFailure.clear();
        setStatus(Status::Ready, source);
        update();
        return;
    }
    // The platform ratio applies to vector icons only, so one left from an earlier icon is
    // cleared.
    m_iconScale = 1.0;
    if (const auto* bytes = std::get_if<ImageBytes>(&shown)) {
        m_loadJob.cancel();
        const QByteArray encoded(reinterpret_cast<const char*>(bytes->bytes.data()),
                                 static_cast<qsizetype>(bytes->bytes.size()));
        QImage image = QImage::fromData(encoded);
        if (image.isNull()) {
            fail(QStringLiteral("the bytes are no picture"));
            return;
        }
        m_pictureSize = QSizeF(image.size());
        m_picture = std::move(image);
        m_loggedFailure.clear();
        setStatus(Status::Ready, source);
        update();
        return;
    }
    // A resource or web picture, through the image loader.
    if (source == m_requestedSource && (m_status == Status::Ready || m_status == Status::Loading) &&
        boxPixels.width() <= m_loadedFor.width() && boxPixels.height() <= m_loadedFor.height()) {
        // A picture requested for 200x200 pixels serves a 150x150 box, while a box 201 pixels wide
        // loads again. After an error the status does not match, so the next polish retries.
        return; // already there, large enough
    }
    if (!m_services.loader) {
        fail(QStringLiteral("no image loader"));
        return;
    }
    m_loadJob.cancel();
    // Recorded when the load starts, so another polish at the same size does not restart it.
    m_loadedFor = boxPixels;
    // A larger version of the same source keeps the old picture visible until the new one arrives;
    // another source clears it right away.
    if (source != m_requestedSource) {
        m_picture = QImage();
        update();
    }
    setStatus(Status::Loading, source);
    m_loadJob = m_scope->launch([this, loader = m_services.loader, shown, boxPixels, dpr]() -> coroutines::Task<void> {
        Result<QImage> image = co_await loader->load(shown, CachePolicy::Enabled, CachePolicy::Enabled, boxPixels);
        if (!image) {
            fail(image.error().message);
            co_return;
        }
        // Converted from pixels to item units: 400 pixels at a ratio of 2 count as 200, which
        // matters for the scales that do not simply fill the box.
        m_pictureSize = QSizeF(image->size()) / dpr;
        m_picture = std::move(*image);
        m_loggedFailure.clear();
        setStatus(Status::Ready, m_requestedSource);
        update();
    });
}

void DataImageWithBrush::fail(const QString& why)
{
    const QString source =
        m_data ? describeRequest(imageToShow(*m_data, m_language, m_overrideAddress, m_overrideEnabled)) : QString();
    m_picture = QImage();
    // A source that fails again and again, for instance on each resize, is logged once. A picture
    // shown in between clears the memory, so a later failure is logged anew.
    if (m_loggedFailure != source) {
        m_loggedFailure = source;
        qCWarning(lcDataImage).noquote() << "nothing to draw for" << (source.isEmpty() ? QStringLiteral("?") : source)
                                         << "-" << why;
    }
    setStatus(Status::Error, source);
    update();
}

void DataImageWithBrush::setStatus(Status status, const QString& source)
{
    // One signal covers both values, and it is sent only after both are stored, so handlers see a
    // matching pair.
    if (status != m_status || source != m_requestedSource) {
        m_status = status;
        m_requestedSource = source;
        Q_EMIT statusChanged();
    }
}

// For a 100x50 picture in a 200x200 box the ratios are 2 and 4. Fit takes 2 and gives 200x100 at
// (0, 50); Crop takes 4 and gives 400x200 at (-100, 0). A bias of -1 moves the result to the left
// or top edge, 1 to the right or bottom edge.
QRectF DataImageWithBrush::placement(QSizeF picture, QSizeF box, ContentScale scale, double horizontalBias,
                                     double verticalBias)
{
    // Also guards the divisions below against a zero width or height.
    if (picture.isEmpty() || box.isEmpty()) {
        return {};
    }
    const double fitX = box.width() / picture.width();
    const double fitY = box.height() / picture.height();
    double sx = 1.0;
    double sy = 1.0;
    switch (scale) {
    case ContentScale::Fit: sx = sy = std::min(fitX, fitY); break;
    case ContentScale::Crop: sx = sy = std::max(fitX, fitY); break;
    case ContentScale::FillBounds:
        sx = fitX;
        sy = fitY;
        break;
    case ContentScale::FillWidth: sx = sy = fitX; break;
    case ContentScale::FillHeight: sx = sy = fitY; break;
    // Shrinks a picture that is too large but never enlarges one.
    case ContentScale::Inside: sx = sy = std::min(1.0, std::min(fitX, fitY)); break;
    case ContentScale::None: break;
    }
    const QSizeF drawn(picture.width() * sx, picture.height() * sy);
    // Half the free room times (1 + bias), rounded to whole units.
    const double x = std::round((box.width() - drawn.width()) / 2.0 * (1.0 + horizontalBias));
    const double y = std::round((box.height() - drawn.height()) / 2.0 * (1.0 + verticalBias));
    return {QPointF(x, y), drawn};
}

// The first match wins: explicit colour, brush value, then anything convertible to a valid colour.
// A brush without a style tells paint() that there is no tint.
QBrush DataImageWithBrush::tintFor(QSizeF size) const
{
    if (m_tintColor) {
        return QBrush(*m_tintColor);
    }
    if (m_tintBrush.metaType() == QMetaType::fromType<presentation::BrushValue>()) {
        const presentation::BrushValue value = m_tintBrush.value<presentation::BrushValue>();
        const auto& brush = value.brush();
        if (const auto* solid = std::get_if<presentation::SolidColor>(&brush)) {
            return QBrush(solid->color.toQColor());
        }
        const auto& gradient = std::get<presentation::LinearGradient>(brush);
        const bool vertical = gradient.direction == presentation::LinearGradient::Direction::Vertical;
        // The gradient runs across the given size, which paint() sets to the whole box, so a small
        // picture shows only a section of it.
        QLinearGradient linear(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
        const auto count = gradient.colors.size();
        for (size_t i = 0; i < count; ++i) {
            // Three colours land at 0, 0.5 and 1. A single one is put at 0, since the formula
            // would divide by zero.
            linear.setColorAt(count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1),
                              gradient.colors[i].toQColor());
        }
        return QBrush(linear);
    }
    if (m_tintBrush.canConvert<QColor>() && m_tintBrush.value<QColor>().isValid()) {
        return QBrush(m_tintBrush.value<QColor>());
    }
    return QBrush();
}

void DataImageWithBrush::paint(QPainter* painter)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF box(0, 0, width(), height());
    const QRectF target = placement(m_pictureSize, box.size(), m_contentScale, m_horizontalBias, m_verticalBias);
    const QBrush tint = tintFor(box.size());
    const bool tinted = tint.style() != Qt::NoBrush;

    // The drawing layer: scaled about the box's centre, then moved.
    const auto drawPicture = [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
        // Painter transforms act on the picture in reverse order, so the layer translation is not
        // scaled. In a box 100 wide at scale 0.5, x = 0 ends at 25, and at 35 with a translation
        // of 10.
        p.translate(box.center() + m_layerTranslation);
        p.scale(m_layerScale * m_iconScale, m_layerScale * m_iconScale);
        p.translate(-box.center());
        p.drawImage(target, m_picture);
        p.restore();
    };

    // The circle takes precedence over a corner radius.
    const bool rounded = !m_clipToCircle && m_cornerRadius > 0;
    if (!tinted && !m_clipToCircle && !rounded) {
        painter->save();
        // Crop, a bias or the layer transform can push the picture beyond the item.
        painter->setClipRect(box);
        drawPicture(*painter);
        painter->restore();
        return;
    }
    // Tint, circle and rounded corners need the picture alone first: a layer of the box's size.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage layer(static_cast<int>(std::ceil(box.width() * dpr)), static_cast<int>(std::ceil(box.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painting on the layer uses item units, the same as on the direct path.
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        drawPicture(p);
        if (tinted) {
            // SourceIn keeps the alpha already in the layer and takes the colour from the brush,
            // so transparent parts stay transparent. This is why the picture must be alone in its
            // layer.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(box, tint);
        }
    }
    if (m_clipToCircle || rounded) { // the shape's coverage, then the picture inside it
        QImage circle(layer.size(), QImage::Format_ARGB32_Premultiplied);
        circle.setDevicePixelRatio(dpr);
        circle.fill(Qt::transparent);
        QPainter p(&circle);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Any opaque colour would do, as only the alpha of the shape matters for the next step.
        p.setBrush(Qt::black);
        if (m_clipToCircle) {
            p.drawEllipse(box);
        } else {
            p.drawRoundedRect(box, m_cornerRadius, m_cornerRadius);
        }
        // The layer is multiplied by the shape's alpha, so the antialiased rim gives soft edges.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.drawImage(box, layer);
        // The painter has to let go of the image before it is moved.
        p.end();
        layer = std::move(circle);
    }
    painter->drawImage(box, layer);
}

void DataImage::setTint(const QVariant& tint)
{
    if (tint == m_tint) {
        return;
    }
    m_tint = tint;
    Q_EMIT tintChanged();
    std::optional<QColor> color;
    // A null, unconvertible or invalid value leaves color empty, which removes the tint.
    if (tint.isValid() && !tint.isNull() && tint.canConvert<QColor>()) {
        const QColor c = tint.value<QColor>();
        if (c.isValid()) {
            color = c;
        }
    }
    setTintColor(color);
}

} // namespace tanvex::common::images
