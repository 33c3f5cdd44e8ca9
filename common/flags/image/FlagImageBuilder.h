#pragma once

#include "common/flags/image/FlagImage.h"

#include <optional>

namespace tanvex::common::flags {

// Builds one FlagImage: layers and groups are appended in call order, a layer inside the group
// that is open. A builder serves for one image: using it after build() is a programming error,
// and so is opening a group inside another or closing one that is not open.
class FlagImageBuilder {
public:
    FlagImageBuilder(QString name, float defaultWidth, float defaultHeight, float viewportWidth, float viewportHeight);

    FlagImageBuilder& addPath(FlagLayer layer);
    FlagImageBuilder& beginGroup();
    FlagImageBuilder& endGroup();
    // The finished image; a group still open is closed.
    [[nodiscard]] FlagImage build();

private:
    void checkOpen(const char* operation) const;

    FlagImage m_image;
    std::optional<FlagGroup> m_group;
    bool m_built = false;
};

} // namespace tanvex::common::flags
