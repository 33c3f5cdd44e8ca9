#include "common/presentation/viewmodel/BaseVM.h"

#include <QPointer>

namespace tanvex::common::presentation {

BaseVM::BaseVM(std::shared_ptr<component::ComponentContext> componentContext, QObject* parent)
    : QObject(parent), m_context(std::move(componentContext)), m_scope(app::tanvexScope())
{
    auto lifecycle = m_context->lifecycle();
    if (lifecycle->state() == component::Lifecycle::State::Destroyed) {
        m_scope.cancel();
        QMetaObject::invokeMethod(this, [this]() { onLifecycleDestroyed(); }, Qt::QueuedConnection);
        return;
    }
    QPointer<BaseVM> self(this);
    component::doOnDestroy(*lifecycle, [self]() {
        if (self) {
            self->onLifecycleDestroyed();
        }
    });
}

void BaseVM::constructed()
{
    if (m_context->lifecycle()->state() == component::Lifecycle::State::Destroyed) {
        onLifecycleDestroyed();
    }
}

BaseVM::~BaseVM()
{
    // Work of the view model must not outlive it, whatever its life cycle does. The subclass's
    // members are gone by now, so none of its coroutines' code may run any more: the scope is
    // abandoned (its frames are destroyed, not resumed) rather than cancelled.
    m_scope.abandon();
}

void BaseVM::onLifecycleDestroyed()
{
    m_scope.cancel();
    if (m_cleanedUp) {
        return;
    }
    m_cleanedUp = true;
    cleanUp();
}

std::shared_ptr<component::BackCallback> onBackPressed(BaseVM& owner, int priority, std::function<void()> block)
{
    auto callback = std::make_shared<component::BackCallback>(std::move(block), true, priority);
    owner.backHandler()->registerCallback(callback);
    return callback;
}

std::shared_ptr<component::BackCallback> onBackPressed(BaseVM& owner, int priority,
                                                       std::function<coroutines::Task<void>()> block)
{
    QPointer<BaseVM> self(&owner);
    return onBackPressed(owner, priority, std::function<void()>([self, block = std::move(block)]() {
                             if (self) {
                                 self->viewModelScope().launch(block);
                             }
                         }));
}

} // namespace tanvex::common::presentation
