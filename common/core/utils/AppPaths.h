#pragma once

#include <QString>

namespace tanvex::common::utils {

// The user's Documents and Library folders of this app: "Documents" and "Library" under the
// app's data folder (QStandardPaths). Neither is created here.
[[nodiscard]] QString documentsPath();
[[nodiscard]] QString libraryPath();

} // namespace tanvex::common::utils
