/*
 * Matches each new device list to the old one by id and reports the difference as single-row
 * removals, moves, insertions and data changes. The QML property enters through setRows, which
 * unpacks the values and hands them to setDevices. The lists m_devices and m_fresh run in
 * parallel, so each structural step must change both, between the matching begin and end calls.
 */
#include "app/ui/account/devices/DevicesListModel.h"

#include <algorithm>

namespace tanvex::app::ui::account {

namespace {

// The first row at or after `from` with this id, else -1.
qsizetype indexOf(const QList<DevicesState::Device>& rows, const QString& id, qsizetype from)
{
    for (qsizetype i = from; i < rows.size(); ++i) {
        if (rows[i].id == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

QVariantList DevicesListModel::rows() const
{
    QVariantList out;
    for (const auto& device : m_devices) {
        out.append(QVariant::fromValue(device));
    }
    return out;
}

void DevicesListModel::setRows(const QVariantList& rows)
{
    QList<DevicesState::Device> devices;
    for (const QVariant& row : rows) {
        devices.append(row.value<DevicesState::Device>());
    }
    setDevices(devices);
}

void DevicesListModel::setDevices(const QList<DevicesState::Device>& next)
{
    // Read before the flag is set: rows of the first call are not fresh, while rows inserted by
    // later calls are, even if the first list was empty.
    const bool later = m_populated;
    m_populated = true;
    if (next == m_devices) {
        return;
    }
    // Rows whose id the new list no longer has (as many of an id as it has fewer) leave first.
    for (qsizetype i = m_devices.size() - 1; i >= 0; --i) {
        const QString& id = m_devices[i].id;
        const auto kept = std::count_if(next.begin(), next.end(), [&](const auto& d) { return d.id == id; });
        const auto before =
            std::count_if(m_devices.begin(), m_devices.begin() + i + 1, [&](const auto& d) { return d.id == id; });
        // Counting up to row i makes the last duplicates go first: with old ids a, a, b and new id
        // a, b goes, then the second a, and the first a stays. Walking from the end keeps the
        // lower indexes valid.
        if (before > kept) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            m_devices.removeAt(i);
            m_fresh.removeAt(i);
            endRemoveRows();
        }
    }
    // Then, place by place, the row of the new list: already there, moved up, or inserted.
    for (qsizetype i = 0; i < next.size(); ++i) {
        // Places before i are already final, so the search starts at i and a duplicate id cannot
        // match a row already placed. Old a, c with new c, a, d moves c up, keeps a and inserts d.
        const qsizetype at = indexOf(m_devices, next[i].id, i);
        if (at < 0) {
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
            m_devices.insert(i, next[i]);
            m_fresh.insert(i, later);
            endInsertRows();
            continue;
        }
        if (at != i) {
            // The move is always upwards (at > i), so Qt's destination row equals the final index;
            // a downward move would need one more.
            beginMoveRows({}, static_cast<int>(at), static_cast<int>(at), {}, static_cast<int>(i));
            m_devices.move(at, i);
            m_fresh.move(at, i);
            endMoveRows();
        }
        // Same id but other contents: the row is replaced in place and keeps its fresh value.
        if (!(m_devices[i] == next[i])) {
            m_devices[i] = next[i];
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed, {DeviceRole});
        }
    }
    Q_EMIT rowsChanged();
}

int DevicesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_devices.size());
}

QVariant DevicesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_devices.size()) {
        return {};
    }
    switch (role) {
    case DeviceRole: return QVariant::fromValue(m_devices[index.row()]);
    case FreshRole: return m_fresh[index.row()];
    default: return {};
    }
}

QHash<int, QByteArray> DevicesListModel::roleNames() const
{
    return {{DeviceRole, "device"}, {FreshRole, "fresh"}};
}

} // namespace tanvex::app::ui::account
