/*
 * Unpacks the toolbar values that QML passes as QVariant and returns their parts, or an empty
 * QVariant when there is no state.
 */
#include "app/widgets/toolbar/ToolbarSupport.h"

#include "common/presentation/toolbar/ToolbarState.h"

#include <optional>

namespace tanvex::app {

namespace {

using common::presentation::ToolbarAction;
using common::presentation::ToolbarState;

// The stored type must match exactly, with no conversion; anything else counts as absent.
template <class T>
std::optional<T> valueOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<T>()) {
        return v.value<T>();
    }
    return std::nullopt;
}

} // namespace

bool ToolbarSupport::sameAction(const QVariant& a, const QVariant& b)
{
    // Two absent values are equal; an absent and a present one are not.
    return valueOf<ToolbarAction>(a) == valueOf<ToolbarAction>(b);
}

QVariant ToolbarSupport::action(const QVariant& toolbarState, const QString& slot)
{
    const auto state = valueOf<ToolbarState>(toolbarState);
    if (!state) {
        return {};
    }
    // Any name but "leading" gives the trailing action.
    return slot == QLatin1String("leading") ? state->leadingVariant() : state->trailingVariant();
}

QVariant ToolbarSupport::title(const QVariant& toolbarState)
{
    const auto state = valueOf<ToolbarState>(toolbarState);
    return state ? state->titleVariant() : QVariant();
}

} // namespace tanvex::app
