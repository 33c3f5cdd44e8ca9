#include "app/resources/AppFiles.h"

#include "app/resources/AppResourceRoot.h"

#include <stdexcept>
#include <string>

namespace tanvex::app {

AppFiles entryAt(std::uint32_t position)
{
    if (position >= kAppFilesCount) {
        throw std::out_of_range("AppFiles has no entry at position " + std::to_string(position) + " (" +
                                std::to_string(kAppFilesCount) + " entries)");
    }
    return kAllAppFiles[position];
}

QString imageResourcePath(QStringView key)
{
    QString path;
    path.reserve(kAppResourceRoot.size() + kImagesFolder.size() + key.size() + 4);
    path.append(kAppResourceRoot).append(kImagesFolder).append(key).append(QLatin1StringView(".svg"));
    return path;
}

QString imageResourcePath(AppFiles entry)
{
    return imageResourcePath(QString(key(entry)));
}

} // namespace tanvex::app
