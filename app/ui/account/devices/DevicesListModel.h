#pragma once

#include "app/ui/account/devices/model/DevicesState.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::account {

// The devices list as the view sees it: the state's rows kept by their id, so that a new list
// arrives as removals, moves and insertions of the rows that changed (which the list animates)
// instead of a new list. Roles: `device` (the devicesStateDevice value) and `fresh` (the row
// came after the first list, so it fades in).
//   ListView { model: DevicesListModel { rows: vm.state.devices } }
class DevicesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)

public:
    enum Role { DeviceRole = Qt::UserRole + 1, FreshRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] QVariantList rows() const;
    void setRows(const QVariantList& rows);
    // The same from C++.
    void setDevices(const QList<DevicesState::Device>& devices);
    [[nodiscard]] const QList<DevicesState::Device>& devices() const { return m_devices; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void rowsChanged();

private:
    QList<DevicesState::Device> m_devices;
    QList<bool> m_fresh;
    bool m_populated = false;
};

} // namespace tanvex::app::ui::account
