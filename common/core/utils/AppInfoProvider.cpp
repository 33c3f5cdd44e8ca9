#include "common/core/utils/AppInfoProvider.h"

#include <QStringList>

namespace tanvex::common::utils {

int compareVersionWith(const QString& one, const QString& other)
{
    const QStringList a = one.split(QLatin1Char('.'));
    const QStringList b = other.split(QLatin1Char('.'));
    const auto part = [](const QStringList& parts, qsizetype i) -> qlonglong {
        if (i >= parts.size()) {
            return 0;
        }
        bool ok = false;
        const qlonglong v = parts[i].toLongLong(&ok);
        return ok ? v : 0;
    };
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qlonglong x = part(a, i);
        const qlonglong y = part(b, i);
        if (x < y) {
            return -1;
        }
        if (x > y) {
            return 1;
        }
    }
    return 0;
}

QString shortDeviceModel(const AppInfoProvider& provider)
{
    const QString model = provider.deviceModel();
    const qsizetype paren = model.indexOf(QLatin1Char('('));
    return paren < 0 ? model : model.left(paren);
}

int compareVersionWith(const AppInfoProvider& provider, const QString& version)
{
    return compareVersionWith(provider.systemVersion(), version);
}

bool isVersionAtLeast(const AppInfoProvider& provider, const QString& version)
{
    return compareVersionWith(provider, version) >= 0;
}

bool isVersionLessThan(const AppInfoProvider& provider, const QString& version)
{
    return compareVersionWith(provider, version) < 0;
}

} // namespace tanvex::common::utils
