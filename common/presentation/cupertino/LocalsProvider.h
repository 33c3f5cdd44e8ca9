#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tanvex::common::cupertino {

// Values handed down the item tree, the way a theme hands its colours to everything inside it.
enum class Local {
    ColorScheme,
    Shapes,
    Typography,
    ContentColor,
    TextStyle,
    IndicationColor,
    HapticFeedback,
    Theme,
};

// An item that provides some locals to the items inside it (the nearest provider wins).
// Subclasses name this base in full (tanvex::common::cupertino::LocalsProvider): the QML type
// information then knows them as items.
class LocalsProvider : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit LocalsProvider(QQuickItem* parent = nullptr);

    // The value this provider gives `local`, or none when it leaves it to the providers outside.
    [[nodiscard]] virtual std::optional<QVariant> localValue(Local local) const;

Q_SIGNALS:
    // A provided value changed.
    void localsChanged();

protected:
    void componentComplete() override;

private:
    // A provided content colour is also the text colour of the controls inside (item palette).
    void syncPalette();
};

// The value of `local` seen at `start`: the nearest provider at or above it, or none.
[[nodiscard]] std::optional<QVariant> findLocal(const QQuickItem* start, Local local);

// The item from which an attached object of `attachee` looks for providers: the item's parent
// for an item (its own values are not its context), the nearest item otherwise, the content
// item for a window.
[[nodiscard]] QQuickItem* localsStart(QObject* attachee);

// Follows the providers above an object and reports when what it sees may have changed: a
// provider changed its values, or an item on the way up moved to another parent.
class LocalsWatcher : public QObject {
    Q_OBJECT

public:
    explicit LocalsWatcher(QObject* attachee, std::function<void()> onChange);
    ~LocalsWatcher() override;

    [[nodiscard]] QQuickItem* start() const { return localsStart(m_attachee); }
    // Re-connects to the current chain of items; called on every change.
    void rewatch();

private:
    QObject* m_attachee;
    std::function<void()> m_onChange;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace tanvex::common::cupertino
