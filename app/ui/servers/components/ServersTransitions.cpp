/*
 * Both directions of the tab switch take the same fraction, duration and curve, so that going to a
 * tab and back look like mirror images.
 */
#include "app/ui/servers/components/ServersTransitions.h"

#include "common/presentation/cupertino/CupertinoEasing.h"

namespace tanvex::app::ui::servers {

common::uikit::ContentTransform serversSlideToLeftTransition()
{
    // On a width of 400 the new content starts at -80.
    return common::uikit::TransitionsQml::timedLeftRightTransition(TabSlideFraction,
                                                                   common::cupertino::iosTweenSpec(TabSwitchMs));
}

common::uikit::ContentTransform serversSlideToRightTransition()
{
    return common::uikit::TransitionsQml::timedRightLeftTransition(TabSlideFraction,
                                                                   common::cupertino::iosTweenSpec(TabSwitchMs));
}

} // namespace tanvex::app::ui::servers
