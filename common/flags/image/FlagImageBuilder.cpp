/*
 * Collects layers and groups into an image it owns, then moves that image out. While a group is
 * open, layers gather in it, and they join the image's content only when the group ends.
 */
#include "common/flags/image/FlagImageBuilder.h"

#include <QtGlobal>

namespace tanvex::common::flags {

FlagImageBuilder::FlagImageBuilder(QString name, float defaultWidth, float defaultHeight, float viewportWidth,
                                   float viewportHeight)
{
    m_image.name = std::move(name);
    m_image.defaultSize = QSizeF(defaultWidth, defaultHeight);
    m_image.viewport = QSizeF(viewportWidth, viewportHeight);
}

// Every public operation calls this first, because m_image has been moved from after build();
// qFatal ends the process.
void FlagImageBuilder::checkOpen(const char* operation) const
{
    if (m_built) {
        qFatal("Flag image %s: %s after build()", qPrintable(m_image.name), operation);
    }
}

FlagImageBuilder& FlagImageBuilder::addPath(FlagLayer layer)
{
    checkOpen("addPath");
    if (m_group) {
        m_group->layers.push_back(std::move(layer));
    } else {
        m_image.content.emplace_back(std::move(layer));
    }
    return *this;
}

FlagImageBuilder& FlagImageBuilder::beginGroup()
{
    checkOpen("beginGroup");
    if (m_group) {
        qFatal("Flag image %s: groups are never nested", qPrintable(m_image.name));
    }
    m_group.emplace();
    return *this;
}

FlagImageBuilder& FlagImageBuilder::endGroup()
{
    checkOpen("endGroup");
    if (!m_group) {
        qFatal("Flag image %s: endGroup without an open group", qPrintable(m_image.name));
    }
    m_image.content.emplace_back(std::move(*m_group));
    // Moving from the group leaves the optional engaged, so without the reset later layers would
    // still go into it.
    m_group.reset();
    return *this;
}

FlagImage FlagImageBuilder::build()
{
    checkOpen("build");
    if (m_group) {
        endGroup();
    }
    // Set only after endGroup(), which itself calls checkOpen and would abort on a finished
    // builder.
    m_built = true;
    return std::move(m_image);
}

} // namespace tanvex::common::flags
