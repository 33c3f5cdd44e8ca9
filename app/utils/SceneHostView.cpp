/*
 * Ties the item's place and size to a window: fill() puts it under the content item and connects
 * both size signals to follow(), which copies the window's size.
 */
#include "app/utils/SceneHostView.h"

namespace tanvex::app::utils {

SceneHostView::SceneHostView(ComposeNSViewDelegate* owner, QQuickItem* parent) : QQuickItem(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("sceneHostView"));
    setFlag(ItemIsFocusScope, true);
}

SceneHostView::~SceneHostView() = default;

void SceneHostView::fill(QQuickWindow* window)
{
    if (m_window) {
        // Otherwise the earlier window's size signals would keep calling follow() after a second
        // fill().
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    setParentItem(window ? window->contentItem() : nullptr);
    if (window) {
        connect(window, &QWindow::widthChanged, this, &SceneHostView::follow);
        connect(window, &QWindow::heightChanged, this, &SceneHostView::follow);
    }
    // The signals report later changes only, so the present size is taken here.
    follow();
    setFocus(true);
    forceActiveFocus();
}

void SceneHostView::follow()
{
    if (m_window) {
        setPosition({0, 0});
        setSize(m_window->size());
    }
}

} // namespace tanvex::app::utils
