#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/json/Json.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/toolbar/ToolbarState.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::common::presentation {
class ExternalBrowser;
class SnackBarManager;
} // namespace tanvex::common::presentation
namespace tanvex::common::utils {
class AppUtils;
}

namespace tanvex::app::ui::menu {

// The model of the social-media pop-up: the channel it presents, the QR picture of the channel's
// link (none until it is made) and what its controls do. It holds no logic of its own: the root
// gives it the functions (makeAppSocialMediaVM). In QML: `vm.type`, `vm.qrCode` (an image value
// or null, notified on change), `vm.onDismiss()`, `vm.onOpenClick()`, `vm.onCopyClick(text)`.
class AppSocialMediaVM final : public QObject, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the root's child resolver")
    Q_PROPERTY(tanvex::app::ui::menu::AppSocialMediaVM::Type type READ type CONSTANT)
    Q_PROPERTY(QVariant qrCode READ qrCodeVariant NOTIFY qrCodeChanged)

public:
    enum class Type { Telegram, Twitter };
    Q_ENUM(Type)

    using CopyCallback = std::function<void(const QString&)>;

    AppSocialMediaVM(common::presentation::Callback onDismiss, common::presentation::Callback onOpenClick,
                     CopyCallback onCopyClick,
                     common::coroutines::StateFlow<std::optional<common::images::ImageData>> qrCode, Type type);
    ~AppSocialMediaVM() override;
    Q_DISABLE_COPY_MOVE(AppSocialMediaVM)

    // The channel's address: "https://" + its host (a build setting) + "/TanvexVPN".
    [[nodiscard]] static QString link(Type type);
    // The channel's own picture, shown when no QR code can be made: "qr_telegram", "qr_twitter".
    [[nodiscard]] static common::images::ImageData image(Type type);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] const common::coroutines::StateFlow<std::optional<common::images::ImageData>>& qrCode() const
    {
        return m_qrCode;
    }
    [[nodiscard]] QVariant qrCodeVariant() const;

    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }
    Q_INVOKABLE void onOpenClick() const { m_onOpenClick(); }
    Q_INVOKABLE void onCopyClick(const QString& text) const;

Q_SIGNALS:
    void qrCodeChanged();

private:
    common::presentation::Callback m_onDismiss;
    common::presentation::Callback m_onOpenClick;
    CopyCallback m_onCopyClick;
    common::coroutines::StateFlow<std::optional<common::images::ImageData>> m_qrCode;
    Type m_type;
    common::coroutines::OwnedScope m_scope;
};

TANVEX_JSON_NAMED_ENUM(AppSocialMediaVM::Type, "com.tanvex.xpl.ui.menu.social.AppSocialMediaVM.Type",
                       {Telegram, "Telegram"}, {Twitter, "Twitter"})

// The pop-up of channel `media` as the root shows it:
//   onDismiss    `dismiss` (the root empties its pop-up slot, whatever it shows)
//   onOpenClick  opens the channel's link in the browser
//   onCopyClick  puts the text on the clipboard, then says "copied"
//   qrCode       empty at first; a job in `scope` has the QR picture of the link made (off the
//                main thread) and sets it, or the channel's own picture when none comes back. The
//                job holds no reference to the model: a pop-up closed early leaves it to finish
//                into a stream nobody reads.
[[nodiscard]] std::shared_ptr<AppSocialMediaVM> makeAppSocialMediaVM(
    AppSocialMediaVM::Type media, common::presentation::Callback dismiss,
    std::shared_ptr<common::presentation::ExternalBrowser> browser, std::shared_ptr<common::utils::AppUtils> appUtils,
    std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
    const common::coroutines::CoroutineScope& scope = common::app::applicationScope());

} // namespace tanvex::app::ui::menu
