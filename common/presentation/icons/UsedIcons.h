#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/AppIdentity.h"
#include "common/presentation/icons/IconDrawing.h"
#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/Color.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace tanvex::common::icons {

// Gives the drawing of one icon for the running platform (utils::platform(), so the identity
// must be set): the Android drawing on Android, the Apple one on iOS and macOS, for keys that
// have two. Every drawing is built on its first request and the same object is returned after.
using VectorIcon = std::function<const IconDrawing&()>;

// Exactly the keys of AppVectorIcons, each with the function that gives its drawing. Building
// the table builds no drawing.
[[nodiscard]] const std::map<QString, VectorIcon>& usedIcons();

// The function stored under the value's name (exact text); an invalid-argument failure
// "No vector present for id: <name>" for any other name.
[[nodiscard]] Result<VectorIcon> vector(const images::ImageFromVector& image);
// The colour of the value's colour text, none without one; a text that is not a colour fails as
// ColorHex does.
[[nodiscard]] Result<std::optional<presentation::Color>> tint(const images::ImageFromVector& image);
// The ratio of the entry with the value's name, 0.8 for a name outside AppVectorIcons.
[[nodiscard]] float androidIOSRatio(const images::ImageFromVector& image);

// The drawing that the function of `key` gives on `platform`; fails like vector().
[[nodiscard]] Result<const IconDrawing*> iconDrawing(const QString& key, utils::Platform platform);

} // namespace tanvex::common::icons
