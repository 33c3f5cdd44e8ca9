/*
 * Builds random labels in steps: a UUID, its shortened form, then a prefix that fills wildcards.
 */
#include "common/core/utils/UuidUtils.h"

#include <QRandomGenerator>
#include <QUuid>

namespace tanvex::common::utils {

namespace {
const QString kWildcard = QStringLiteral("<*>");
}

QString fullUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString compactUUID()
{
    // Without its 4 dashes, 32 characters remain; the last two go.
    return fullUUID().remove(QLatin1Char('-')).left(30);
}

QString replaceWildcards(const QString& text)
{
    if (!text.contains(kWildcard)) {
        return text;
    }
    const QString uuid = compactUUID();
    // The upper bound is exclusive: size 30 gives 1 to 29, never an empty label.
    const auto length = QRandomGenerator::global()->bounded(1, int(uuid.size()));
    QString out = text;
    return out.replace(kWildcard, uuid.left(length));
}

} // namespace tanvex::common::utils
