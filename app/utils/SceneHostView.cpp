#include "app/utils/SceneHostView.h"

namespace tanvex::app::utils {

SceneHostView::SceneHostView(ComposeNSViewDelegate* owner, QQuickItem* parent) : QQuickItem(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("sceneHostView"));
    setFlag(ItemIsFocusScope, true);
}

SceneHostView::~SceneHostView() = default;

void SceneHostView::fill(QQuickItem* container)
{
    if (m_container) {
        disconnect(m_container, nullptr, this, nullptr);
    }
    m_container = container;
    setParentItem(container);
    if (container) {
        connect(container, &QQuickItem::widthChanged, this, &SceneHostView::follow);
        connect(container, &QQuickItem::heightChanged, this, &SceneHostView::follow);
    }
    follow();
    setFocus(true);
    forceActiveFocus();
}

void SceneHostView::follow()
{
    if (m_container) {
        setPosition({0, 0});
        setSize(m_container->size());
    }
}

} // namespace tanvex::app::utils
