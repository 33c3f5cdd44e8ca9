/*
 * Reads the hardware model from sysfs and reduces version texts to three numbers. The system
 * version comes from the product version, else the kernel's, else it is "0.0.0".
 */
#include "common/core/utils/HostFacts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

namespace tanvex::common::utils {

QString hostDeviceModel()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.read(256)).trimmed();
}

QString threePartVersion(const QString& version)
{
    // Anchored at the start, so "12" gives "12.0.0" while a text such as "unknown" gives an empty
    // result, which is what sends hostOSVersion on to the kernel version.
    static const QRegularExpression number(QStringLiteral(R"(^(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    const auto m = number.match(version.trimmed());
    if (!m.hasMatch()) {
        return {};
    }
    QStringList parts;
    for (int i = 1; i <= 3; ++i) {
        // Going through a number drops leading zeros: "22.04" becomes "22.4.0". A part too large
        // for 64 bits becomes 0.
        parts.append(m.captured(i).isEmpty() ? QStringLiteral("0") : QString::number(m.captured(i).toULongLong()));
    }
    return parts.join(QLatin1Char('.'));
}

QString hostOSVersion()
{
    QString version = threePartVersion(QSysInfo::productVersion());
    if (version.isEmpty()) {
        version = threePartVersion(QSysInfo::kernelVersion());
    }
    return version.isEmpty() ? QStringLiteral("0.0.0") : version;
}

} // namespace tanvex::common::utils
