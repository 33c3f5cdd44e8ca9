/*
 * Supplies what both prompts ask before an action is carried out: whether the prompt is forced and
 * which support option it has. The support methods query common::utils::identity() anew at each
 * call, and taps reach the subclass through sendAction.
 */
#include "app/ui/main/pop_ups/update/UpdateVM.h"

#include "common/core/utils/Platform.h"

namespace tanvex::app {

namespace {
using Method = navigation::InAppUpdateArgs::Method;
}

// Null args become those of a regular offer, so m_args can be dereferenced without a check.
UpdateVM::UpdateVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                   std::shared_ptr<const navigation::InAppUpdateArgs> args)
    : StateVM(std::move(componentContext), [] { return UpdateState{}; }),
      m_args(args ? std::move(args) : std::make_shared<const navigation::InAppUpdateArgs>(Method::Regular))
{
}

bool UpdateVM::isForce() const
{
    return m_args->updateMethod == Method::Force;
}

QString UpdateVM::supportOptionKey() const
{
    const common::utils::AppIdentity& identity = common::utils::identity();
    // The TV check comes before the platform, so a TV on macOS has no option either.
    if (identity.isTv()) {
        return {};
    }
    return identity.platform() == common::utils::Platform::MacOS ? QStringLiteral("action_copy_support_email")
                                                                 : QStringLiteral("support");
}

void UpdateVM::supportOption()
{
    sendAction(common::utils::identity().platform() == common::utils::Platform::MacOS ? UpdateAction::CopyEmailSupport
                                                                                      : UpdateAction::Support);
}

UpdateVMPreview::UpdateVMPreview(std::shared_ptr<common::component::ComponentContext> componentContext,
                                 std::shared_ptr<const navigation::InAppUpdateArgs> args, qint32 unreadCount)
    : UpdateVM(std::move(componentContext), std::move(args))
{
    // The base starts with a default UpdateState, so the count is set once it is built.
    setStateValue(UpdateState{unreadCount});
}

} // namespace tanvex::app
