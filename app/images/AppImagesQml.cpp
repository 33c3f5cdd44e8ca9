/*
 * Looks a key from QML up among the AppFiles entries, so that only an entry's own key is turned
 * into a provider address.
 */
#include "app/images/AppImagesQml.h"

#include "app/images/AppImageData.h"

#include <QDebug>

namespace tanvex::app {

QUrl AppImagesQml::source(const QString& key) const
{
    for (const AppFiles entry : kAllAppFiles) {
        if (app::key(entry) == key) {
            return imageResourceUrl(entry);
        }
    }
    qWarning("AppImages: \"%s\" is not a picture of the app", qPrintable(key));
    return {};
}

} // namespace tanvex::app
