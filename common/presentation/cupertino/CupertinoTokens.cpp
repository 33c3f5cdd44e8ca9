/*
 * Forwards the calls made on the QML singleton to the kit's free functions and constants, and
 * keeps no state.
 */
#include "common/presentation/cupertino/CupertinoTokens.h"

#include "common/presentation/cupertino/CupertinoEasing.h"

namespace tanvex::common::cupertino {

animation::CubicBezierEasing CupertinoTokens::iosStandardEasing()
{
    return IosStandardEasing;
}

ColorScheme CupertinoTokens::lightColorScheme()
{
    // The qualifier is needed: the member hides the free function of the same name, so an
    // unqualified call would recurse without end.
    return cupertino::lightColorScheme();
}

ColorScheme CupertinoTokens::darkColorScheme()
{
    return cupertino::darkColorScheme();
}

animation::Tween CupertinoTokens::iosTweenSpec(int durationMs)
{
    return cupertino::iosTweenSpec(durationMs);
}

CupertinoThemeSpec CupertinoTokens::cupertinoThemeSpec(const ColorScheme& colorScheme, const Shapes& shapes,
                                                       const Typography& typography)
{
    return {colorScheme, shapes, typography};
}

} // namespace tanvex::common::cupertino
