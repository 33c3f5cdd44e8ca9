/*
 * Finds the selected tab for QML by scanning the list from the front.
 */
#include "app/widgets/tabs/TabsSupport.h"

#include "common/presentation/tabs/TabInfo.h"

namespace tanvex::app {

int TabsSupport::selectedIndex(const QVariantList& tabs)
{
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const QVariant& tab = tabs[i];
        // The exact type is checked first, because value() turns an unrelated variant into a
        // default-constructed TabInfo.
        if (tab.metaType() == QMetaType::fromType<common::presentation::TabInfo>() &&
            tab.value<common::presentation::TabInfo>().selected) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace tanvex::app
