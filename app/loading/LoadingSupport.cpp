/*
 * Answers the loading overlay's questions by first reducing whatever QVariant QML hands over to an
 * optional LoadingInfo, so that its presence, equality and message share one reading; clearFocus
 * stands apart and works on the window.
 */
#include "app/loading/LoadingSupport.h"

#include "common/core/text/LoadingInfo.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

namespace tanvex::app {

namespace {

// Matches the exact type, without conversion. A null or foreign value counts as no loading, so two
// such values are also equal in same().
std::optional<common::text::LoadingInfo> infoOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<common::text::LoadingInfo>()) {
        return v.value<common::text::LoadingInfo>();
    }
    if (v.metaType() == QMetaType::fromType<std::optional<common::text::LoadingInfo>>()) {
        return v.value<std::optional<common::text::LoadingInfo>>();
    }
    return std::nullopt;
}

} // namespace

bool LoadingSupport::present(const QVariant& loadingInfo)
{
    return infoOf(loadingInfo).has_value();
}

bool LoadingSupport::same(const QVariant& a, const QVariant& b)
{
    return infoOf(a) == infoOf(b);
}

QVariant LoadingSupport::message(const QVariant& loadingInfo)
{
    const auto info = infoOf(loadingInfo);
    if (!info || !info->message) {
        return {};
    }
    return QVariant::fromValue(*info->message);
}

void LoadingSupport::clearFocus(QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window) {
        return;
    }
    // Each item that lets go hands the focus to its focus scope: clear up to the window's root.
    for (int i = 0; i < 64; ++i) {
        // Read anew each round, since letting go moves the focus one scope up; the limit of 64
        // rounds keeps the loop finite.
        QQuickItem* focused = window->activeFocusItem();
        if (!focused || focused == window->contentItem()) {
            return;
        }
        focused->setFocus(false, Qt::OtherFocusReason);
        if (window->activeFocusItem() == focused) {
            return; // it cannot let go
        }
    }
}

} // namespace tanvex::app
