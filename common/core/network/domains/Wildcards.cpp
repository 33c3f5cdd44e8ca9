#include "common/core/network/domains/Wildcards.h"

#include <QRandomGenerator>
#include <QUuid>

namespace tanvex::common::network::detail {

QString compactUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-').toUpper().left(30);
}

QString replaceWildcards(const QString& text)
{
    static const QString wildcard = QStringLiteral("<*>");
    if (!text.contains(wildcard)) {
        return text;
    }
    const int length = int(QRandomGenerator::global()->bounded(1, 30));
    return QString(text).replace(wildcard, compactUUID().left(length));
}

} // namespace tanvex::common::network::detail
