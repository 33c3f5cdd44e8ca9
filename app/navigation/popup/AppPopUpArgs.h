#pragma once

// The pop-ups around the connection, the update offer and the app's own messages.

#include "app/navigation/popup/PopUpVMArgs.h"
#include "app/ui/menu/social/AppSocialMediaVM.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/text/TextData.h"

namespace tanvex::app::navigation {

// Another always-on VPN blocks the tunnel (Android only).
class VPNAlwaysOnLockVPNArgs final : public ObjectArgs<VPNAlwaysOnLockVPNArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(VPNAlwaysOnLockVPNArgs, PopUpVMArgs)
};

// The VPN permission was denied (Android only).
class PermissionDeniedArgs final : public ObjectArgs<PermissionDeniedArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(PermissionDeniedArgs, PopUpVMArgs)
};

// The packet-tunnel system extension is not allowed to run.
class SystemExtensionNotGrantedArgs final : public ObjectArgs<SystemExtensionNotGrantedArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(SystemExtensionNotGrantedArgs, PopUpVMArgs)
};

// The tunnel ended because the packet-tunnel helper (the system extension) stopped: the extension's
// pop-up in words of its own.
class HelperStoppedArgs final : public ObjectArgs<HelperStoppedArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(HelperStoppedArgs, PopUpVMArgs)
};

// A reminder to reconnect.
class ReconnectReminderArgs final : public ObjectArgs<ReconnectReminderArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(ReconnectReminderArgs, PopUpVMArgs)
};

// A new support message arrived.
class SupportNewMessageArgs final : public ObjectArgs<SupportNewMessageArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(SupportNewMessageArgs, PopUpVMArgs)
};

// The warning of the support questionnaire's "other" options.
class SupportQuestionnaireOtherOptionWarningArgs final
    : public ObjectArgs<SupportQuestionnaireOtherOptionWarningArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(SupportQuestionnaireOtherOptionWarningArgs, PopUpVMArgs)
};

// A success message: its body, heading (default: the app text "success_title") and button
// (default: the app text "action_ok").
class SuccessArgs final : public ValueArgs<SuccessArgs, PopUpVMArgs> {
public:
    explicit SuccessArgs(common::text::TextData description);
    SuccessArgs(common::text::TextData description, common::text::TextData title);
    SuccessArgs(common::text::TextData description, common::text::TextData title, common::text::TextData buttonText);

    // The defaults of `title` and `buttonText`.
    [[nodiscard]] static common::text::TextData defaultTitle();
    [[nodiscard]] static common::text::TextData defaultButtonText();

    common::text::TextData description;
    common::text::TextData title = defaultTitle();
    common::text::TextData buttonText = defaultButtonText();

    TANVEX_RECORD_FIELDS(description, title, buttonText)

private:
    SuccessArgs() = default;
    friend struct common::json::JsonAccess;
};

// An update offer of the kind the remote configuration gives. A Force update has priority 3 and
// cannot be closed by a tap beside it; a Regular one keeps the defaults.
class InAppUpdateArgs final : public ValueArgs<InAppUpdateArgs, PopUpVMArgs> {
public:
    using Method = common::remote_config::InAppUpdateModel::InAppUpdateMethod;

    explicit InAppUpdateArgs(Method updateMethod);

    Method updateMethod = Method::Regular;
    // Derived from the method at construction (true for Regular); a read configuration keeps the
    // value it was read with. Not part of equality, hash or text form.
    bool outsideDismissableValue = true;

    TANVEX_RECORD_FIELDS(updateMethod)

    [[nodiscard]] int priority() const override { return updateMethod == Method::Force ? 3 : 1; }
    [[nodiscard]] bool outsideDismissable() const override { return outsideDismissableValue; }
    [[nodiscard]] bool derivedOutsideDismissable() const { return updateMethod == Method::Regular; }

private:
    InAppUpdateArgs() = default;
    friend struct common::json::JsonAccess;
};

// A social-network link of the side menu.
class AppSocialMediaArgs final : public ValueArgs<AppSocialMediaArgs, PopUpVMArgs> {
public:
    explicit AppSocialMediaArgs(ui::menu::AppSocialMediaVM::Type media) : media(media) {}

    ui::menu::AppSocialMediaVM::Type media = ui::menu::AppSocialMediaVM::Type::Telegram;

    TANVEX_RECORD_FIELDS(media)

private:
    AppSocialMediaArgs() = default;
    friend struct common::json::JsonAccess;
};

TANVEX_JSON_OBJECT(VPNAlwaysOnLockVPNArgs, TANVEX_POPUP_ARGS_NAME(VPNAlwaysOnLockVPNArgs))
TANVEX_JSON_OBJECT(PermissionDeniedArgs, TANVEX_POPUP_ARGS_NAME(PermissionDeniedArgs))
TANVEX_JSON_OBJECT(SystemExtensionNotGrantedArgs, TANVEX_POPUP_ARGS_NAME(SystemExtensionNotGrantedArgs))
TANVEX_JSON_OBJECT(HelperStoppedArgs, TANVEX_POPUP_ARGS_NAME(HelperStoppedArgs))
TANVEX_JSON_OBJECT(ReconnectReminderArgs, TANVEX_POPUP_ARGS_NAME(ReconnectReminderArgs))
TANVEX_JSON_OBJECT(SupportNewMessageArgs, TANVEX_POPUP_ARGS_NAME(SupportNewMessageArgs))
TANVEX_JSON_OBJECT(SupportQuestionnaireOtherOptionWarningArgs,
                   TANVEX_POPUP_ARGS_NAME(SupportQuestionnaireOtherOptionWarningArgs))
TANVEX_JSON_SERIAL_RECORD(SuccessArgs, TANVEX_POPUP_ARGS_NAME(SuccessArgs),
                          TANVEX_JSON_REQUIRED(description, "description"), TANVEX_JSON_DEFAULT(title, "title"),
                          TANVEX_JSON_DEFAULT(buttonText, "buttonText"))
TANVEX_JSON_SERIAL_RECORD(InAppUpdateArgs, TANVEX_POPUP_ARGS_NAME(InAppUpdateArgs),
                          TANVEX_JSON_REQUIRED(updateMethod, "updateMethod"),
                          TANVEX_JSON_DERIVED(outsideDismissableValue, "outsideDismissable",
                                              &InAppUpdateArgs::derivedOutsideDismissable))
TANVEX_JSON_SERIAL_RECORD(AppSocialMediaArgs, TANVEX_POPUP_ARGS_NAME(AppSocialMediaArgs),
                          TANVEX_JSON_REQUIRED(media, "media"))

} // namespace tanvex::app::navigation
