/*
 * Shows an icon looked up by name. setName resolves the name once and keeps a pointer to the
 * shared image, so paint needs no lookup and just draws that image into the item's bounds in the
 * current colour.
 */
#include "common/presentation/cupertino/CupertinoIcon.h"

#include "common/presentation/cupertino/CupertinoIcons.h"

#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcCupertinoIcon, "tanvex.cupertino.icon")

namespace tanvex::common::cupertino {

CupertinoIcon::CupertinoIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CupertinoIcon::setName(const QString& name)
{
    if (name == m_name) {
        return;
    }
    m_name = name;
    // The pointer is not owned: it refers to a function-local static that lives until the process
    // exits.
    m_image = CupertinoIcons::byName(name);
    if (!m_image && !name.isEmpty()) {
        qCWarning(lcCupertinoIcon) << "no icon named" << name;
    }
    // An unknown or empty name leaves no image, so the implicit size falls to 0 x 0 and paint
    // draws nothing.
    setImplicitSize(m_image ? m_image->defaultSize.width() : 0, m_image ? m_image->defaultSize.height() : 0);
    Q_EMIT nameChanged();
    update();
}

void CupertinoIcon::setColor(const QColor& color)
{
    if (color == m_color) {
        return;
    }
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void CupertinoIcon::paint(QPainter* painter)
{
    if (m_image) {
        m_image->paint(*painter, boundingRect(), m_color);
    }
}

} // namespace tanvex::common::cupertino
