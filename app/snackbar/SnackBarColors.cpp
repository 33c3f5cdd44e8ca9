/*
 * Maps message types to theme colours and answers QML's questions about message values, which
 * arrive as untyped variants. Both variant questions go through one unwrapping helper, so they
 * agree on what counts as a message.
 */
#include "app/snackbar/SnackBarColors.h"

#include "common/presentation/theme/AppColors.h"

#include <optional>

namespace tanvex::app {

using common::presentation::AppColors;
using common::presentation::Color;
using common::presentation::SnackBarInfo;

Color color(SnackBarInfo::Type type)
{
    switch (type) {
    case SnackBarInfo::Info: return AppColors::Default.bg2;
    case SnackBarInfo::Success: return AppColors::Default.greenDeep;
    case SnackBarInfo::Error: return AppColors::Default.redDeep;
    }
    // Reached only by a value outside the enum, which the unchecked cast from QML's int can
    // produce; it gets the Info colour.
    return AppColors::Default.bg2;
}

Color shadowColor(SnackBarInfo::Type type)
{
    switch (type) {
    case SnackBarInfo::Info: return AppColors::Default.bg2;
    case SnackBarInfo::Success: return AppColors::Default.greenDeep;
    case SnackBarInfo::Error: return AppColors::Default.bg1;
    }
    return AppColors::Default.bg2;
}

namespace {

std::optional<SnackBarInfo> infoOf(const QVariant& v)
{
    // The type must match exactly: null, undefined or a convertible value yields nullopt instead
    // of a default-built message.
    if (v.metaType() == QMetaType::fromType<SnackBarInfo>()) {
        return v.value<SnackBarInfo>();
    }
    return std::nullopt;
}

} // namespace

QColor SnackBarSupport::color(int type)
{
    return app::color(static_cast<SnackBarInfo::Type>(type)).toQColor();
}

QColor SnackBarSupport::shadowColor(int type)
{
    return app::shadowColor(static_cast<SnackBarInfo::Type>(type)).toQColor();
}

bool SnackBarSupport::present(const QVariant& info)
{
    return infoOf(info).has_value();
}

bool SnackBarSupport::same(const QVariant& a, const QVariant& b)
{
    // Two non-messages compare equal, and a message never equals a non-message.
    return infoOf(a) == infoOf(b);
}

} // namespace tanvex::app
