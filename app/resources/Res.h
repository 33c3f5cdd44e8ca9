#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tanvex::app {

// One file of a packaged resource: its qualifiers (language, region, theme, density; none for
// the app's fonts), its path relative to the resource root and the byte range (-1: whole file).
struct ResourceItem {
    QStringList qualifiers;
    QString path;
    qint64 offset = -1;
    qint64 size = -1;

    friend bool operator==(const ResourceItem&, const ResourceItem&) = default;
};

// A font of the app's resources: id "font:" + name and its one file.
struct FontResource {
    QString id;
    std::vector<ResourceItem> items;
};

// The Qt resource path of an item (":/" + its path), for QFile or QFontDatabase.
[[nodiscard]] QString resourceFilePath(const ResourceItem& item);

// The app's fifteen fonts: the main family ("sf_*", Inter) and the display family ("display_*",
// Inter Display). Each accessor creates its resource on first use and returns that one object.
#define TANVEX_APP_FONTS(X) \
    X(display_black)        \
    X(display_bold)         \
    X(display_heavy)        \
    X(display_light)        \
    X(display_medium)       \
    X(display_regular)      \
    X(display_semibold)     \
    X(display_thin)         \
    X(display_ultralight)   \
    X(sf_bold)              \
    X(sf_heavy)             \
    X(sf_light)             \
    X(sf_medium)            \
    X(sf_regular)           \
    X(sf_semibold)

namespace Res {

namespace font {
#define TANVEX_APP_FONT_ACCESSOR(name) [[nodiscard]] const FontResource& name();
TANVEX_APP_FONTS(TANVEX_APP_FONT_ACCESSOR)
#undef TANVEX_APP_FONT_ACCESSOR
} // namespace font

// Every font by name (without "font:"); fifteen entries, filled on first use.
[[nodiscard]] const QHash<QString, const FontResource*>& allFontResources();

} // namespace Res

} // namespace tanvex::app
