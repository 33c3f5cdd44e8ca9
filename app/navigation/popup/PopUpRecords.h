#pragma once

// The models of the ten simple pop-ups, which have no view model class of their own: each carries
// the pop-up's data and the functions its buttons call, and the root's pop-up content draws the
// UI of the record's class. SimplePopUps (app/navigation) builds them with the rules of the
// pop-up slot; the records only hold what they are given.
//
// In QML a record is a value: its data are properties and its functions are invokable under their
// field names (`model.onDismiss()`). Equality compares the data and the functions by identity, so
// two records built separately are equal only when they hold the same function objects. QR is
// compared by identity (a copy is the same QR).

#include "app/navigation/popup/AppPopUpArgs.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/features/account/AuthMethod.h"
#include "common/presentation/toolbar/ToolbarState.h"
#include "common/presentation/viewmodel/BaseVM.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

namespace tanvex::app::ui::support {
class SupportQuestionnaireVM;
} // namespace tanvex::app::ui::support
namespace tanvex::common::utils {
class AppUtils;
} // namespace tanvex::common::utils

// A function field hashes by identity and prints as "Callback@<identity>".
template <>
struct tanvex::common::text::ValueForm<tanvex::common::presentation::Callback> {
    static std::int32_t hash(const tanvex::common::presentation::Callback& c) { return detail::cut(c.hash()); }
    static QString text(const tanvex::common::presentation::Callback& c)
    {
        return QStringLiteral("Callback@") + QString::number(c.hash(), 16);
    }
};

namespace tanvex::app::navigation {

using common::presentation::Callback;

// The share link's QR code, with the platform utilities that draw it (none: the pop-up takes
// the registry's).
class QR final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(qrPopUp)
    Q_PROPERTY(QString qr READ qr CONSTANT)

public:
    QR() = default;
    QR(QString qr, Callback onDismiss, std::shared_ptr<common::utils::AppUtils> appUtils = nullptr);

    [[nodiscard]] const QString& qr() const { return m_qr; }
    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    [[nodiscard]] const std::shared_ptr<common::utils::AppUtils>& appUtils() const { return m_appUtils; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const QR& a, const QR& b) { return a.m_identity == b.m_identity; }
    [[nodiscard]] std::int32_t hashCode() const;
    // "QR@<identity>".
    [[nodiscard]] QString toString() const;

private:
    QString m_qr;
    Callback m_onDismiss;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<const int> m_identity = std::make_shared<const int>(0);
};

// A success message of the sign-in flow: the SuccessArgs it was built for.
class Success final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(successPopUp)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(QVariant buttonText READ buttonTextVariant CONSTANT)

public:
    Success() = default;
    Success(std::shared_ptr<const SuccessArgs> request, Callback onDismiss);

    [[nodiscard]] const std::shared_ptr<const SuccessArgs>& request() const { return m_request; }
    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    // The request's texts, as TextData values for Strings.text.
    [[nodiscard]] QVariant descriptionVariant() const;
    [[nodiscard]] QVariant titleVariant() const;
    [[nodiscard]] QVariant buttonTextVariant() const;

    friend bool operator==(const Success& a, const Success& b);
    [[nodiscard]] std::int32_t hashCode() const;
    // "Success(request=SuccessArgs(...), onDismiss=Callback@...)".
    [[nodiscard]] QString toString() const;

private:
    std::shared_ptr<const SuccessArgs> m_request;
    Callback m_onDismiss;
};

// The reminder to reconnect.
class ReconnectReminder final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(reconnectReminderPopUp)

public:
    ReconnectReminder() = default;
    explicit ReconnectReminder(Callback onDismiss) : m_onDismiss(std::move(onDismiss)) {}

    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const ReconnectReminder& a, const ReconnectReminder& b)
    {
        return a.m_onDismiss == b.m_onDismiss;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "ReconnectReminder(onDismiss=Callback@...)".
    [[nodiscard]] QString toString() const;

private:
    Callback m_onDismiss;
};

// A loading indicator with a text; nothing draws it. Closing it does nothing.
class Loading final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(loadingPopUp)
    Q_PROPERTY(QVariant text READ textVariant CONSTANT)

public:
    Loading() = default;
    explicit Loading(common::text::TextData text) : m_text(std::move(text)) {}

    [[nodiscard]] const common::text::TextData& text() const { return m_text; }
    [[nodiscard]] QVariant textVariant() const { return QVariant::fromValue(m_text); }
    Q_INVOKABLE void onDismiss() override {}

    friend bool operator==(const Loading& a, const Loading& b) { return a.m_text == b.m_text; }
    [[nodiscard]] std::int32_t hashCode() const;
    // "Loading(text=...)".
    [[nodiscard]] QString toString() const;

private:
    common::text::TextData m_text;
};

// Another always-on VPN blocks the tunnel. `onSettings` opens the system's VPN settings on
// Android and does nothing elsewhere.
class AlwaysOnVPNBlockingVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(alwaysOnVPNBlockingPopUp)

public:
    AlwaysOnVPNBlockingVM() = default;
    AlwaysOnVPNBlockingVM(Callback onSettings, Callback onDismiss)
        : m_onSettings(std::move(onSettings)), m_onDismiss(std::move(onDismiss))
    {
    }

    [[nodiscard]] const Callback& onSettingsCallback() const { return m_onSettings; }
    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onSettings() const { m_onSettings(); }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const AlwaysOnVPNBlockingVM& a, const AlwaysOnVPNBlockingVM& b)
    {
        return a.m_onSettings == b.m_onSettings && a.m_onDismiss == b.m_onDismiss;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "AlwaysOnVPNBlockingVM(onSettings=Callback@..., onDismiss=Callback@...)".
    [[nodiscard]] QString toString() const;

private:
    Callback m_onSettings;
    Callback m_onDismiss;
};

// Support cannot be reached.
class CantGoToSupportVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(cantGoToSupportPopUp)

public:
    CantGoToSupportVM() = default;
    explicit CantGoToSupportVM(Callback onDismiss) : m_onDismiss(std::move(onDismiss)) {}

    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const CantGoToSupportVM& a, const CantGoToSupportVM& b)
    {
        return a.m_onDismiss == b.m_onDismiss;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "CantGoToSupportVM(onDismiss=Callback@...)".
    [[nodiscard]] QString toString() const;

private:
    Callback m_onDismiss;
};

// The VPN permission was denied (Android only).
class PermissionDeniedPopUpVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(permissionDeniedPopUp)

public:
    PermissionDeniedPopUpVM() = default;
    explicit PermissionDeniedPopUpVM(Callback onDismiss) : m_onDismiss(std::move(onDismiss)) {}

    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const PermissionDeniedPopUpVM& a, const PermissionDeniedPopUpVM& b)
    {
        return a.m_onDismiss == b.m_onDismiss;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "PermissionDeniedPopUpVM(onDismiss=Callback@...)".
    [[nodiscard]] QString toString() const;

private:
    Callback m_onDismiss;
};

// The warning of the support questionnaire's "other" options; it works through the
// questionnaire screen's view model. Closing it does nothing of its own.
class SupportQuestionnaireOtherOptionWarningPopUpVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(otherOptionWarningPopUp)

public:
    SupportQuestionnaireOtherOptionWarningPopUpVM() = default;
    explicit SupportQuestionnaireOtherOptionWarningPopUpVM(std::shared_ptr<ui::support::SupportQuestionnaireVM> vm)
        : m_vm(std::move(vm))
    {
    }

    [[nodiscard]] const std::shared_ptr<ui::support::SupportQuestionnaireVM>& vm() const { return m_vm; }
    Q_INVOKABLE void onDismiss() override {}

    friend bool operator==(const SupportQuestionnaireOtherOptionWarningPopUpVM& a,
                           const SupportQuestionnaireOtherOptionWarningPopUpVM& b)
    {
        return a.m_vm == b.m_vm;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "SupportQuestionnaireOtherOptionWarningPopUpVM(vm=SupportQuestionnaireVM@...)".
    [[nodiscard]] QString toString() const;

private:
    std::shared_ptr<ui::support::SupportQuestionnaireVM> m_vm;
};

// The system extension is not allowed: open its settings page, copy the support address, close.
class SystemExtensionNotGrantedVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(systemExtensionNotGrantedPopUp)
    // The extension (the tunnel helper) runs but does not answer: the pop-up says so in its own
    // words, not as a missing extension.
    Q_PROPERTY(bool helperHangs READ helperHangs CONSTANT)
    // The tunnel ended because the extension (the tunnel helper) stopped: told in words of its own,
    // with the same way to start it again.
    Q_PROPERTY(bool helperStopped READ helperStopped CONSTANT)
    // The text keys of the title and the description for the case.
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    Q_PROPERTY(QString descriptionKey READ descriptionKey CONSTANT)

public:
    SystemExtensionNotGrantedVM() = default;
    SystemExtensionNotGrantedVM(Callback onOpenSettings, Callback onCopyEmail, Callback onDismiss,
                                bool helperHangs = false, bool helperStopped = false)
        : m_onOpenSettings(std::move(onOpenSettings)),
          m_onCopyEmail(std::move(onCopyEmail)),
          m_onDismiss(std::move(onDismiss)),
          m_helperHangs(helperHangs),
          m_helperStopped(helperStopped)
    {
    }

    [[nodiscard]] bool helperHangs() const { return m_helperHangs; }
    [[nodiscard]] bool helperStopped() const { return m_helperStopped; }
    // "helper_stopped_…" for a helper that stopped, "helper_not_answering_…" for one that hangs,
    // else "system_extension_not_granted_…".
    [[nodiscard]] QString titleKey() const;
    [[nodiscard]] QString descriptionKey() const;

    [[nodiscard]] const Callback& onOpenSettingsCallback() const { return m_onOpenSettings; }
    [[nodiscard]] const Callback& onCopyEmailCallback() const { return m_onCopyEmail; }
    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    Q_INVOKABLE void onOpenSettings() const { m_onOpenSettings(); }
    Q_INVOKABLE void onCopyEmail() const { m_onCopyEmail(); }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }

    friend bool operator==(const SystemExtensionNotGrantedVM& a, const SystemExtensionNotGrantedVM& b)
    {
        return a.m_onOpenSettings == b.m_onOpenSettings && a.m_onCopyEmail == b.m_onCopyEmail &&
               a.m_onDismiss == b.m_onDismiss && a.m_helperHangs == b.m_helperHangs &&
               a.m_helperStopped == b.m_helperStopped;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "SystemExtensionNotGrantedVM(onOpenSettings=..., onCopyEmail=..., onDismiss=..., helperHangs=false,
    // helperStopped=false)".
    [[nodiscard]] QString toString() const;

private:
    Callback m_onOpenSettings;
    Callback m_onCopyEmail;
    Callback m_onDismiss;
    bool m_helperHangs = false;
    bool m_helperStopped = false;
};

// A password was restored for `method`: close, or go on to sign in.
class RestorationSuccessfulVM final : public common::presentation::PopUpVM {
    Q_GADGET
    QML_VALUE_TYPE(restorationSuccessfulPopUp)
    Q_PROPERTY(QString method READ methodName CONSTANT)

public:
    RestorationSuccessfulVM() = default;
    RestorationSuccessfulVM(common::account::AuthMethod method, Callback onDismiss, Callback onSignIn)
        : m_method(method), m_onDismiss(std::move(onDismiss)), m_onSignIn(std::move(onSignIn))
    {
    }

    [[nodiscard]] common::account::AuthMethod method() const { return m_method; }
    // "Phone" or "Email".
    [[nodiscard]] QString methodName() const;
    [[nodiscard]] const Callback& onDismissCallback() const { return m_onDismiss; }
    [[nodiscard]] const Callback& onSignInCallback() const { return m_onSignIn; }
    Q_INVOKABLE void onDismiss() override { m_onDismiss(); }
    Q_INVOKABLE void onSignIn() const { m_onSignIn(); }

    friend bool operator==(const RestorationSuccessfulVM& a, const RestorationSuccessfulVM& b)
    {
        return a.m_method == b.m_method && a.m_onDismiss == b.m_onDismiss && a.m_onSignIn == b.m_onSignIn;
    }
    [[nodiscard]] std::int32_t hashCode() const;
    // "RestorationSuccessfulVM(method=Email, onDismiss=..., onSignIn=...)".
    [[nodiscard]] QString toString() const;

private:
    common::account::AuthMethod m_method = common::account::AuthMethod::Phone;
    Callback m_onDismiss;
    Callback m_onSignIn;
};

} // namespace tanvex::app::navigation
