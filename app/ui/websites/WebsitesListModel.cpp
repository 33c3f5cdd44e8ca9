/*
 * Turns a whole new list of sites into the smallest row signals the view needs, matching rows by
 * id. The QML setter unpacks its values and hands them to setSites, which edits m_rows in place;
 * data() and rowCount() read that same list. Each edit of m_rows sits between its begin and end
 * calls, because views follow the rows through them.
 */
#include "app/ui/websites/WebsitesListModel.h"

#include <QHash>

namespace tanvex::app::ui::websites {

WebsitesListModel::WebsitesListModel(QObject* parent) : QAbstractListModel(parent)
{
}

void WebsitesListModel::setSitesVariant(const QVariantList& value)
{
    QList<WebsitesItem> next;
    next.reserve(value.size());
    for (const QVariant& v : value) {
        if (v.canConvert<WebsitesItem>()) {
            next.append(v.value<WebsitesItem>());
        }
    }
    setSites(next);
}

void WebsitesListModel::setSites(const QList<WebsitesItem>& next)
{
    // An equal list sends no signal at all, so bindings on `sites` and `count` are not run again.
    if (next == m_rows) {
        return;
    }
    // Rows whose id the new list lacks leave where they are, bottom first.
    QHash<QString, int> wanted;
    for (const WebsitesItem& item : next) {
        ++wanted[item.id];
    }
    // Going from the bottom keeps the indexes still to be visited valid after a removal.
    for (auto i = m_rows.size() - 1; i >= 0; --i) {
        if (!wanted.contains(m_rows[i].id)) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Place by place from the top: the row already there, the next row of that id from below, or
    // a new one.
    for (qsizetype i = 0; i < next.size(); ++i) {
        const int row = static_cast<int>(i);
        // Places above i already match `next`. For rows a, b, c and next c, a, d: b has left, c
        // moves from 1 to 0, a is found in place at 1, and d is inserted at 2.
        if (i < m_rows.size() && m_rows[i].id == next[i].id) {
            if (!(m_rows[i] == next[i])) {
                m_rows[i] = next[i];
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        qsizetype from = -1;
        for (qsizetype j = i + 1; j < m_rows.size(); ++j) {
            if (m_rows[j].id == next[i].id) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            // `from` is always below `row`, so the destination, counted before the move, is simply
            // `row`.
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, row);
            m_rows.move(from, i);
            endMoveRows();
            if (!(m_rows[i] == next[i])) {
                m_rows[i] = next[i];
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_rows.insert(i, next[i]);
            endInsertRows();
        }
    }
    // Repeated ids can leave a tail: rows a, a with next a lose nothing in the first pass, since a
    // is still wanted, and row 1 goes here.
    if (m_rows.size() > next.size()) {
        beginRemoveRows({}, static_cast<int>(next.size()), static_cast<int>(m_rows.size() - 1));
        m_rows.resize(next.size());
        endRemoveRows();
    }
    Q_EMIT sitesChanged();
}

int WebsitesListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant WebsitesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const WebsitesItem& item = m_rows[index.row()];
    switch (role) {
    case ItemRole: return QVariant::fromValue(item);
    case SiteIdRole: return item.id;
    default: return {};
    }
}

QHash<int, QByteArray> WebsitesListModel::roleNames() const
{
    return {{ItemRole, "item"}, {SiteIdRole, "siteId"}};
}

} // namespace tanvex::app::ui::websites
