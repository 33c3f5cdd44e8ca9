/*
 * Answers QML's questions from one stored message and forwards its two callbacks. The picture
 * getters test the same variant for different alternatives, so at most one of them has something
 * to show.
 */
#include "app/root/AccentMessageModel.h"

namespace tanvex::app::root {

AccentMessageModel::AccentMessageModel(common::accent::AccentMessageItem item, QObject* parent)
    : QObject(parent), m_item(std::move(item))
{
}

int AccentMessageModel::placement() const
{
    return m_item.vPlacement == common::accent::AccentMessageItem::VerticalPlacement::Above ? 1 : 0;
}

QVariant AccentMessageModel::targetImage() const
{
    if (const auto* bitmap = std::get_if<common::accent::BitmapImage>(&m_item.accentInfo.imageInfo)) {
        if (!bitmap->bitmap.isNull()) {
            return QVariant::fromValue(bitmap->bitmap);
        }
    }
    // A null pointer reaches QML as null, where an invalid QVariant would be undefined.
    return QVariant::fromValue(nullptr);
}

QUrl AccentMessageModel::targetSource() const
{
    if (const auto* resource = std::get_if<common::accent::ResourceImage>(&m_item.accentInfo.imageInfo)) {
        return QUrl(QStringLiteral("image://tanvex/resource/common_xpl/") + resource->resId);
    }
    return {};
}

void AccentMessageModel::imageAction() const
{
    // The outer holder and the callable in it are tested separately, since calling an empty
    // std::function throws.
    if (m_item.imageAction && *m_item.imageAction) {
        (*m_item.imageAction)();
    }
}

void AccentMessageModel::onOutsideClick() const
{
    if (m_item.onOutsideClick && *m_item.onOutsideClick) {
        (*m_item.onOutsideClick)();
    }
}

} // namespace tanvex::app::root
