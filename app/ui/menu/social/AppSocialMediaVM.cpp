/*
 * Connects the social-media pop-up to the browser, the clipboard and a QR picture that arrives
 * later. The factory creates an empty stream, starts a job that fills it, and gives the model the
 * reading side. The model turns later changes of the stream into a Qt signal, on which QML reads
 * the property again.
 */
#include "app/ui/menu/social/AppSocialMediaVM.h"

#include "app/images/AppImageData.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#ifndef TANVEX_TELEGRAM_LINK_HOST
// A build may define the host itself. It must be a string literal, because link() joins it to its
// neighbours at compile time.
#define TANVEX_TELEGRAM_LINK_HOST "t.me"
#endif
#ifndef TANVEX_TWITTER_LINK_HOST
#define TANVEX_TWITTER_LINK_HOST "twitter.com"
#endif

namespace tanvex::app::ui::menu {

namespace co = common::coroutines;
using common::images::ImageData;

AppSocialMediaVM::AppSocialMediaVM(common::presentation::Callback onDismiss, common::presentation::Callback onOpenClick,
                                   CopyCallback onCopyClick, co::StateFlow<std::optional<ImageData>> qrCode, Type type)
    : m_onDismiss(std::move(onDismiss)),
      m_onOpenClick(std::move(onOpenClick)),
      m_onCopyClick(std::move(onCopyClick)),
      m_qrCode(std::move(qrCode)),
      m_type(type)
{
    m_scope->launch([this]() -> co::Task<void> {
        // Skips the value already present when collecting starts, which QML gets by reading the
        // property; only later changes need the signal.
        co_await co::drop(m_qrCode.asFlow(), 1).collect([this](const std::optional<ImageData>&) {
            Q_EMIT qrCodeChanged();
        });
    });
}

AppSocialMediaVM::~AppSocialMediaVM() = default;

QString AppSocialMediaVM::link(Type type)
{
    switch (type) {
    case Type::Telegram: return QStringLiteral("https://" TANVEX_TELEGRAM_LINK_HOST "/TanvexVPN");
    case Type::Twitter: return QStringLiteral("https://" TANVEX_TWITTER_LINK_HOST "/TanvexVPN");
    }
    return {};
}

ImageData AppSocialMediaVM::image(Type type)
{
    return app::imageData(type == Type::Telegram ? AppFiles::qr_telegram : AppFiles::qr_twitter);
}

QVariant AppSocialMediaVM::qrCodeVariant() const
{
    const std::optional<ImageData>& qr = m_qrCode.value();
    return qr ? QVariant::fromValue(*qr) : QVariant();
}

void AppSocialMediaVM::onCopyClick(const QString& text) const
{
    // Calling an empty std::function throws, so a model made without a copy function ignores the
    // click.
    if (m_onCopyClick) {
        m_onCopyClick(text);
    }
}

std::shared_ptr<AppSocialMediaVM> makeAppSocialMediaVM(
    AppSocialMediaVM::Type media, common::presentation::Callback dismiss,
    std::shared_ptr<common::presentation::ExternalBrowser> browser, std::shared_ptr<common::utils::AppUtils> appUtils,
    std::shared_ptr<common::presentation::SnackBarManager> snackBarManager, const co::CoroutineScope& scope)
{
    const QString link = AppSocialMediaVM::link(media);
    co::MutableStateFlow<std::optional<ImageData>> qrCode(std::nullopt);
    // The job can outlive this call, so it captures everything by value. Its copy of `qrCode`
    // writes to the same stream the model reads, and the fallback picture is prepared before the
    // job starts.
    scope.launch([qrCode, appUtils, link, fallback = AppSocialMediaVM::image(media)]() -> co::Task<void> {
        const std::optional<QByteArray> png = co_await appUtils->qrCodeBytes(link);
        if (png) {
            // The bytes keep their bits but become signed: a PNG's first byte, 0x89, is stored as
            // -119.
            qrCode.setValue(ImageData{common::images::ImageBytes{std::vector<std::int8_t>(png->begin(), png->end())}});
        } else {
            qrCode.setValue(fallback);
        }
    });
    return std::make_shared<AppSocialMediaVM>(
        std::move(dismiss), common::presentation::Callback([browser, link] { browser->openUrl(link); }),
        [appUtils, snackBarManager](const QString& text) {
            // Copies the text handed over by the pop-up, which need not be `link`.
            appUtils->copyText(text);
            snackBarManager->showMessage(common::presentation::SnackBarInfo::success(textData(AppString::copied)));
        },
        qrCode.asStateFlow(), media);
}

} // namespace tanvex::app::ui::menu
