/*
 * Carries out the AppUtils services: the clipboard and image saving are passed on to the shared
 * device utilities, while image decoding, country names, QR codes and templates are handled here.
 * QR encoding and decompression run as background jobs, and each job takes over its input by move,
 * so it doesn't depend on the caller's data. Input that can't be used is reported as an empty
 * optional or, for images, as a failure.
 */
#include "common/core/utils/AppUtilsImpl.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/Gzip.h"
#include "common/core/utils/StringUtils.h"

#include <QBuffer>
#include <QRegularExpression>

#include <qrencode.h>
#include <unicode/uloc.h>

namespace tanvex::common::utils {

AppUtilsImpl::AppUtilsImpl(std::shared_ptr<DeviceUtils> apple) : m_apple(std::move(apple))
{
}

Result<QImage> AppUtilsImpl::bitmapFrom(const QByteArray& bytesArray)
{
    QImage image = QImage::fromData(bytesArray);
    if (image.isNull()) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("Failed to decode the image bytes"));
    }
    return image;
}

void AppUtilsImpl::copyText(const QString& text)
{
    m_apple->copyText(text);
}

void AppUtilsImpl::copySecret(const QString& text)
{
    m_apple->copySecret(text);
}

std::optional<QString> AppUtilsImpl::countryNameForLocale(const QString& locale, const QString& countryCode)
{
    // Two letters or three digits, such as "US" or "419"; for other text ICU isn't asked at all.
    static const QRegularExpression region(QStringLiteral("^(?:[A-Za-z]{2}|[0-9]{3})$"));
    if (!region.match(countryCode).hasMatch()) {
        return std::nullopt;
    }
    const QByteArray code = countryCode.toUpper().toLatin1();
    // "und" stands for an undetermined language, so only the region counts: "us" becomes "und_US".
    // The display locale gets ICU's underscore form, "zh-CN" becoming "zh_CN".
    const QByteArray subject = QByteArrayLiteral("und_") + code;
    const QByteArray display = QString(locale).replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    // A name longer than 128 UTF-16 units makes ICU report an overflow error, which ends as none
    // below.
    const int32_t n = uloc_getDisplayCountry(subject.constData(), display.constData(), buffer, 128, &status);
    // ICU answers with the code itself when it has no name for it.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || n <= 0) {
        return std::nullopt;
    }
    QString name(reinterpret_cast<const QChar*>(buffer), n);
    if (name == QString::fromLatin1(code)) {
        return std::nullopt;
    }
    return name;
}

std::optional<QByteArray> AppUtilsImpl::qrCodePng(const QString& qr)
{
    const QByteArray utf8 = qr.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits. Text too long for level H
    // yields null, and the deleter frees the symbol on each way out.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeData(int(utf8.size()),
                                                                      reinterpret_cast<const unsigned char*>(
                                                                          utf8.constData()),
                                                                      0, QR_ECLEVEL_H),
                                                    QRcode_free);
    if (!code || code->width <= 0) {
        return std::nullopt;
    }
    // The quiet zone counts on both sides: the smallest symbol, 21 modules wide, gives 21 + 8 = 29
    // modules and 29 * 6 = 174 pixels per side.
    const int modules = code->width + 2 * kQuietZoneModules;
    const int side = modules * kPixelsPerModule;
    QImage image(side, side, QImage::Format_Grayscale8);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of a module's byte is its colour, 1 for dark; the image is already
            // white, so light modules are skipped.
            if ((code->data[y * code->width + x] & 1) == 0) {
                continue;
            }
            const int px = (x + kQuietZoneModules) * kPixelsPerModule;
            const int py = (y + kQuietZoneModules) * kPixelsPerModule;
            for (int dy = 0; dy < kPixelsPerModule; ++dy) {
                // Fetched for each row because QImage pads rows to 4 bytes: 174 pixels occupy 176.
                uchar* line = image.scanLine(py + dy);
                std::fill(line + px, line + px + kPixelsPerModule, uchar(0));
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return png;
}

coroutines::Task<std::optional<QByteArray>> AppUtilsImpl::qrCodeBytes(QString qr)
{
    co_return co_await coroutines::onBackground([qr = std::move(qr)]() { return qrCodePng(qr); });
}

coroutines::Task<bool> AppUtilsImpl::saveImage(QString name, QByteArray bitmap)
{
    return m_apple->saveImage(std::move(name), std::move(bitmap));
}

QString AppUtilsImpl::stringFormattedWithArgs(const QString& string, const QVariantList& args)
{
    QString rewritten = string;
    rewritten.replace(QStringLiteral("%s"), QStringLiteral("%@"));
    QStringList texts;
    texts.reserve(args.size());
    for (const QVariant& arg : args) {
        // An argument without a text form becomes an empty string but keeps its place, so the
        // later ones don't shift.
        texts.append(arg.toString());
    }
    return formatTemplate(rewritten, texts);
}

coroutines::Task<std::optional<QByteArray>> AppUtilsImpl::unzip(QByteArray bytes)
{
    co_return co_await coroutines::onBackground(
        [bytes = std::move(bytes)]() { return gunzip(bytes, kMaxUnzippedBytes); });
}

} // namespace tanvex::common::utils
