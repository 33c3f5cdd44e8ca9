#include "app/resources/Res.h"

#include "app/resources/AppResourceRoot.h"

namespace tanvex::app {

namespace {

// The packaged file of each font (copied from Debian's fonts-inter, see fonts/README.md):
// "sf_*" are Inter, "display_*" Inter Display. The lightest names follow the Apple scale
// (ultralight < thin < light): ultralight is Inter's Thin, thin its Extra Light.
FontResource makeFont(const char* name)
{
    const QString text = QString::fromLatin1(name);
    ResourceItem item;
    item.path = kAppResourcePackage + kFontFolder + text + QLatin1StringView(".otf");
    return FontResource{QLatin1StringView("font:") + text, {item}};
}

} // namespace

QString resourceFilePath(const ResourceItem& item)
{
    return QLatin1StringView(":/") + item.path;
}

namespace Res {

namespace font {
#define TANVEX_APP_FONT_ACCESSOR(name)                        \
    const FontResource& name()                                \
    {                                                         \
        static const FontResource resource = makeFont(#name); \
        return resource;                                      \
    }
TANVEX_APP_FONTS(TANVEX_APP_FONT_ACCESSOR)
#undef TANVEX_APP_FONT_ACCESSOR
} // namespace font

const QHash<QString, const FontResource*>& allFontResources()
{
    static const QHash<QString, const FontResource*> all = [] {
        QHash<QString, const FontResource*> map;
        map.reserve(8);
#define TANVEX_APP_FONT_ENTRY(name) map.insert(QStringLiteral(#name), &font::name());
        TANVEX_APP_FONTS(TANVEX_APP_FONT_ENTRY)
#undef TANVEX_APP_FONT_ENTRY
        return map;
    }();
    return all;
}

} // namespace Res

} // namespace tanvex::app
