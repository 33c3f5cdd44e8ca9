/*
 * Turns a QR pop-up model into a picture in one background request. Both setPopUp() and
 * componentComplete() call start(), so the request begins with whichever comes last, and the
 * result is published through the image and finished signals.
 */
#include "app/ui/share/QRCodeRequest.h"

#include "app/navigation/popup/PopUpRecords.h"
#include "common/core/app/App.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/images/ImageData.h"

#include <QLoggingCategory>

namespace tanvex::app::ui::share {

namespace {

Q_LOGGING_CATEGORY(lcShareQr, "tanvex.share.qr")

std::shared_ptr<common::utils::AppUtils> utilitiesOf(const navigation::QR& model)
{
    // The model's own utilities win; the registry is asked only without them, and a failure there
    // becomes null, which ends in no image.
    if (model.appUtils()) {
        return model.appUtils();
    }
    try {
        return common::app::koin().get<common::utils::AppUtils>();
    } catch (const std::exception& e) {
        qCWarning(lcShareQr) << "no platform utilities to draw the QR code:" << e.what();
        return nullptr;
    }
}

} // namespace

QRCodeRequest::QRCodeRequest(QObject* parent) : QObject(parent)
{
}

QRCodeRequest::~QRCodeRequest() = default;

void QRCodeRequest::setPopUp(const QVariant& popUp)
{
    if (popUp == m_popUp) {
        return;
    }
    m_popUp = popUp;
    Q_EMIT popUpChanged();
    start();
}

void QRCodeRequest::componentComplete()
{
    m_complete = true;
    start();
}

void QRCodeRequest::start()
{
    // A value that is not a QR model leaves m_started false, so a later `popUp` can still start
    // the request.
    if (!m_complete || m_started || !m_popUp.canConvert<navigation::QR>()) {
        return;
    }
    m_started = true;
    const navigation::QR model = m_popUp.value<navigation::QR>();
    auto utils = utilitiesOf(model);
    // The text is captured by value because `model` is gone once start() returns.
    m_scope.launch([this, utils, text = model.qr()]() -> common::coroutines::Task<void> {
        std::optional<QByteArray> png;
        if (utils) {
            png = co_await utils->qrCodeBytes(text);
        }
        if (png) {
            common::images::ImageBytes bytes;
            bytes.bytes.assign(reinterpret_cast<const std::int8_t*>(png->constData()),
                               reinterpret_cast<const std::int8_t*>(png->constData()) + png->size());
            m_image = QVariant::fromValue(common::images::ImageData(std::move(bytes)));
            Q_EMIT imageChanged();
        }
        // Set after the image and also when there is none, so a finished request with a null image
        // means no code was made.
        m_finished = true;
        Q_EMIT finishedChanged();
    });
}

} // namespace tanvex::app::ui::share
