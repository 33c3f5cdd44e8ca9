#pragma once

#include "app/ui/websites/model/WebsitesItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanvex::app::ui::websites {

// The rows of the websites list, keyed by the site's id: every new list is applied as removals,
// moves and insertions (and changed data in place), so a row that stays keeps its element, and
// with it its edit state and its place animation. Roles: `item` (the WebsitesItem) and `siteId`.
//   ListView { model: WebsitesListModel { sites: uiState.websites } }
class WebsitesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sites READ sitesVariant WRITE setSitesVariant NOTIFY sitesChanged)
    Q_PROPERTY(int count READ count NOTIFY sitesChanged)

public:
    enum Role { ItemRole = Qt::UserRole + 1, SiteIdRole };

    explicit WebsitesListModel(QObject* parent = nullptr);

    [[nodiscard]] const QList<WebsitesItem>& sites() const { return m_rows; }
    // Makes the rows `next`, row by row: rows whose id is no longer there leave first; then, from
    // the top, each place takes the row of its id from further down (a move) or a new row (an
    // insertion); what is left below the new list's end leaves. Ids repeated in `next` match
    // the rows of that id in order.
    void setSites(const QList<WebsitesItem>& next);

    [[nodiscard]] QVariantList sitesVariant() const { return itemValues(m_rows); }
    // The WebsitesItem values of `value`; anything else in it is left out.
    void setSitesVariant(const QVariantList& value);
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sitesChanged();

private:
    QList<WebsitesItem> m_rows;
};

} // namespace tanvex::app::ui::websites
