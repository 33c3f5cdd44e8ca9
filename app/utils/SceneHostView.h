#pragma once

#include <QPointer>
#include <QQuickItem>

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
    // Follows the size of the item it was put in.
    void fill(QQuickItem* container);

private:
    void follow();

    ComposeNSViewDelegate* m_owner;
    QPointer<QQuickItem> m_container;
};

} // namespace tanvex::app::utils
