/*
 * Turns the XML of an update feed into a list of candidate updates and picks the highest one above
 * the running version. parseAppcast streams through the XML once, gathers the values of one item
 * at a time and decides at the item's end tag whether to keep it. newestItemAbove then ranks the
 * kept items with compareVersions. The functions share no state, and signatures are only decoded
 * here, not checked against a download.
 */
#include "platform/updater/Appcast.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace tanvex::platform::updater {

namespace {
const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
}

common::Result<QList<AppcastItem>> parseAppcast(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QList<AppcastItem> items;
    bool inItem = false;
    QString itemVersion;
    QString itemShortVersion;
    std::optional<AppcastItem> enclosure;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The values are cleared at each start tag so that an item without its own version
            // can't inherit that of the item before.
            if (reader.name() == QLatin1String("item") && reader.namespaceUri().isEmpty()) {
                inItem = true;
                itemVersion.clear();
                itemShortVersion.clear();
                enclosure.reset();
            } else if (inItem && reader.namespaceUri() == kSparkleNamespace &&
                       reader.name() == QLatin1String("version")) {
                // readElementText moves the reader on to the end tag of this element; a child
                // element inside it raises a reader error, which fails the whole parse.
                itemVersion = reader.readElementText().trimmed();
            } else if (inItem && reader.namespaceUri() == kSparkleNamespace &&
                       reader.name() == QLatin1String("shortVersionString")) {
                itemShortVersion = reader.readElementText().trimmed();
            } else if (inItem && reader.name() == QLatin1String("enclosure")) {
                const auto attributes = reader.attributes();
                AppcastItem item;
                item.url = QUrl(attributes.value(QLatin1String("url")).toString());
                // A missing or unreadable length becomes 0, which the updater takes as unknown and
                // doesn't compare with the download.
                item.length = attributes.value(QLatin1String("length")).toLongLong();
                item.version = attributes.value(kSparkleNamespace, QLatin1String("version")).toString();
                item.shortVersionString =
                    attributes.value(kSparkleNamespace, QLatin1String("shortVersionString")).toString();
                const auto signature =
                    QByteArray::fromBase64Encoding(attributes.value(kSparkleNamespace, QLatin1String("edSignature"))
                                                       .toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
                // Bad Base64 leaves edSignature empty, so the item is dropped at its end tag.
                if (signature) {
                    item.edSignature = signature.decoded;
                }
                // With several enclosures in one item, the last one wins.
                enclosure = item;
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && inItem) {
            inItem = false;
            if (enclosure) {
                // Filled in only now because the version elements may follow the enclosure.
                // Attributes of the enclosure take precedence over them.
                if (enclosure->version.isEmpty()) {
                    enclosure->version = itemVersion;
                }
                if (enclosure->shortVersionString.isEmpty()) {
                    enclosure->shortVersionString = itemShortVersion.isEmpty() ? enclosure->version : itemShortVersion;
                }
                if (enclosure->url.isValid() && !enclosure->version.isEmpty() && !enclosure->edSignature.isEmpty()) {
                    items.push_back(*enclosure);
                }
            }
        }
    }
    // The loop also ends on a reader error, so items read before the broken spot are discarded
    // here.
    if (reader.hasError()) {
        return common::failure(common::ErrorKind::InvalidArgument,
                               QStringLiteral("The appcast is no valid XML: %1").arg(reader.errorString()));
    }
    return items;
}

int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The shorter version is padded with zeros: "1.0.1" against "1" compares 0 with 0, then 1
        // with 0, and returns 1.
        const QString l = i < left.size() ? left[i] : QStringLiteral("0");
        const QString r = i < right.size() ? right[i] : QStringLiteral("0");
        bool lNumber = false;
        bool rNumber = false;
        const qulonglong ln = l.toULongLong(&lNumber);
        const qulonglong rn = r.toULongLong(&rNumber);
        // One part that isn't a number makes the pair compare as text, so "2b" ranks above "10".
        if (lNumber && rNumber) {
            if (ln != rn) {
                return ln < rn ? -1 : 1;
            }
        } else if (const int c = l.compare(r); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<AppcastItem> newestItemAbove(const QList<AppcastItem>& items, const QString& runningVersion)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // Strictly greater both times: the running version itself is never offered, and of equal
        // versions the first in the feed stays.
        if (compareVersions(item.version, runningVersion) > 0 &&
            (!best || compareVersions(item.version, best->version) > 0)) {
            best = item;
        }
    }
    return best;
}

} // namespace tanvex::platform::updater
