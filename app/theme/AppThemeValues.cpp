/*
 * Derives the default look from the running platform and the fallback text language from the
 * system's preferred UI languages.
 */
#include "app/theme/AppThemeValues.h"

#include "common/core/utils/Platform.h"

#include <QLocale>

namespace tanvex::app {

AppLook defaultThemeFor(common::utils::Platform platform)
{
    return platform == common::utils::Platform::Android ? AppLook::Material3 : AppLook::Cupertino;
}

AppLook defaultTheme()
{
    static const AppLook look = defaultThemeFor(common::utils::platform());
    return look;
}

QString defaultLocaleCode()
{
    const QStringList languages = QLocale::system().uiLanguages();
    const QString first = languages.isEmpty() ? QLocale::system().name() : languages.first();
    // Only the part before the underscore is kept: "zh-Hans-CN" has the name "zh_CN" and gives
    // "zh".
    return QLocale(first).name().section(QLatin1Char('_'), 0, 0);
}

} // namespace tanvex::app
