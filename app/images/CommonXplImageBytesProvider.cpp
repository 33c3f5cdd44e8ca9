/*
 * Ties the resolver id to the packaged folder; the reading itself is inherited.
 */
#include "app/images/CommonXplImageBytesProvider.h"

#include "app/resources/AppResourceRoot.h"

namespace tanvex::app {

CommonXplImageBytesProvider::CommonXplImageBytesProvider() : FolderImageBytesProvider(ID, storedFilesRoot())
{
}

QString CommonXplImageBytesProvider::storedFilesRoot()
{
    QString root = kAppResourceRoot + kStoredFilesFolder;
    // Drops the closing slash, so a file path is the root, "/" and the file name.
    root.chop(1);
    return root;
}

} // namespace tanvex::app
