#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tanvex::app::utils {

class ComposeNSViewDelegate;

// The window's root view: the item that fills the window's content and holds the UI drawn in
// it. Qt Quick draws it and hands it its input: pointer and wheel events reach the items under
// the pointer, keys the focused item, typed text (composed input included) the focused text
// field through the input method, and hover ends when the pointer leaves.
class SceneHostView final : public QQuickItem {
    Q_OBJECT

public:
    explicit SceneHostView(ComposeNSViewDelegate* owner, QQuickItem* parent = nullptr);
    ~SceneHostView() override;

    [[nodiscard]] ComposeNSViewDelegate* owner() const { return m_owner; }
    // Becomes the window's root view: a child of its content item, as large as the window.
    void fill(QQuickWindow* window);

private:
    void follow();

    ComposeNSViewDelegate* m_owner;
    QPointer<QQuickWindow> m_window;
};

} // namespace tanvex::app::utils
