/*
 * Looks up inherited values by following parentItem() links upwards until a provider answers, and
 * reports when that answer may have changed. localsStart picks the item where the walk begins,
 * findLocal makes the walk, and LocalsWatcher connects to the items on the same path, rebuilding
 * its connections when one of them moves. A provider of a content colour also writes it into its
 * own item palette.
 */
#include "common/presentation/cupertino/LocalsProvider.h"

#include <QQuickWindow>

namespace tanvex::common::cupertino {

LocalsProvider::LocalsProvider(QQuickItem* parent) : QQuickItem(parent)
{
    connect(this, &LocalsProvider::localsChanged, this, &LocalsProvider::syncPalette);
}

std::optional<QVariant> LocalsProvider::localValue(Local /*local*/) const
{
    return std::nullopt;
}

void LocalsProvider::componentComplete()
{
    QQuickItem::componentComplete();
    syncPalette();
}

void LocalsProvider::syncPalette()
{
    // Changes signalled while QML is still building the item are skipped; componentComplete makes
    // the first sync.
    if (!isComponentComplete()) {
        return;
    }
    // Asks this provider alone, not the outer ones, so a provider without a content colour does
    // not touch its palette.
    const auto color = localValue(Local::ContentColor);
    if (!color) {
        return;
    }
    // The palette is reached by property name because QQuickItem has no public C++ accessor for
    // it.
    auto* palette = property("palette").value<QObject*>();
    if (!palette) {
        return;
    }
    for (const char* role : {"windowText", "text", "buttonText"}) {
        palette->setProperty(role, *color);
    }
}

namespace {

// The provider behind `item`. An item being destroyed is no provider any more: its QML meta
// object still says so, its C++ type does not (hence dynamic_cast, not qobject_cast).
const LocalsProvider* asProvider(const QQuickItem* item)
{
    return dynamic_cast<const LocalsProvider*>(item);
}

} // namespace

std::optional<QVariant> findLocal(const QQuickItem* start, Local local)
{
    for (const QQuickItem* item = start; item; item = item->parentItem()) {
        if (const auto* provider = asProvider(item)) {
            // A provider that returns none does not end the search; the walk goes on to the next
            // one outside.
            if (auto v = provider->localValue(local)) {
                return v;
            }
        }
    }
    return std::nullopt;
}

QQuickItem* localsStart(QObject* attachee)
{
    if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
        return item->parentItem();
    }
    if (auto* window = qobject_cast<QQuickWindow*>(attachee)) {
        return window->contentItem();
    }
    // The attachee itself was tested above, so the search begins at its QObject parent. A null
    // attachee falls through to the null result.
    for (QObject* o = attachee ? attachee->parent() : nullptr; o; o = o->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(o)) {
            return item;
        }
        if (auto* window = qobject_cast<QQuickWindow*>(o)) {
            return window->contentItem();
        }
    }
    return nullptr;
}

LocalsWatcher::LocalsWatcher(QObject* attachee, std::function<void()> onChange)
    : QObject(attachee), m_attachee(attachee), m_onChange(std::move(onChange))
{
    rewatch();
}

LocalsWatcher::~LocalsWatcher()
{
    // Disconnects while m_onChange still exists. QObject's destructor would drop the connections
    // too, but only after the members the lambdas use are gone.
    for (auto& c : m_connections) {
        QObject::disconnect(c);
    }
}

void LocalsWatcher::rewatch()
{
    for (auto& c : m_connections) {
        QObject::disconnect(c);
    }
    m_connections.clear();
    // Rewatching comes first, so the new chain is already being followed when the callback looks
    // values up.
    auto changed = [this]() {
        rewatch();
        m_onChange();
    };
    // A plain object (or a window) keeps the place it was created in; an item may move.
    if (auto* item = qobject_cast<QQuickItem*>(m_attachee)) {
        // start() of an item is its parent, so the loop below does not cover the item's own moves;
        // they need this extra connection.
        m_connections.push_back(connect(item, &QQuickItem::parentChanged, this, changed));
    }
    // Goes on to the root instead of stopping at the first provider, since the nearest one may
    // leave a value to those further out.
    for (QQuickItem* item = start(); item; item = item->parentItem()) {
        m_connections.push_back(connect(item, &QQuickItem::parentChanged, this, changed));
        if (auto* provider = const_cast<LocalsProvider*>(asProvider(item))) {
            m_connections.push_back(
                connect(provider, &LocalsProvider::localsChanged, this, [this]() { m_onChange(); }));
        }
    }
}

} // namespace tanvex::common::cupertino
