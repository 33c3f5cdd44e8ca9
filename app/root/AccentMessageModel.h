#pragma once

#include "common/presentation/accent/AccentManager.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::root {

// The accent message shown now, as the bubble's QML reads it: where its target is (in the
// window's logical pixels, which are dp here), how it looks (the snapshot taken of it, or a
// resource picture), where the bubble goes, and the two callbacks of the message.
class AccentMessageModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the root view model")
    Q_PROPERTY(QPointF targetTopLeft READ targetTopLeft CONSTANT)
    Q_PROPERTY(QSizeF targetSize READ targetSize CONSTANT)
    Q_PROPERTY(int placement READ placement CONSTANT)
    Q_PROPERTY(bool outSideDismissable READ outSideDismissable CONSTANT)
    Q_PROPERTY(QVariant targetImage READ targetImage CONSTANT)
    Q_PROPERTY(QUrl targetSource READ targetSource CONSTANT)
    Q_PROPERTY(int type READ type CONSTANT)

public:
    explicit AccentMessageModel(common::accent::AccentMessageItem item, QObject* parent = nullptr);

    [[nodiscard]] const common::accent::AccentMessageItem& item() const { return m_item; }
    [[nodiscard]] QPointF targetTopLeft() const { return m_item.accentInfo.imageTopStart(1.0); }
    [[nodiscard]] QSizeF targetSize() const { return m_item.accentInfo.imageSize(1.0); }
    // AccentPlacement: 0 below, 1 above.
    [[nodiscard]] int placement() const;
    [[nodiscard]] bool outSideDismissable() const { return m_item.outSideDismissable; }
    // The snapshot of a Bitmap target (a QImage), else null.
    [[nodiscard]] QVariant targetImage() const;
    [[nodiscard]] QUrl targetSource() const;
    [[nodiscard]] int type() const { return static_cast<int>(m_item.type); }

    Q_INVOKABLE void imageAction() const;
    Q_INVOKABLE void onOutsideClick() const;

private:
    common::accent::AccentMessageItem m_item;
};

} // namespace tanvex::app::root
