// The list model applies each new list as removals, moves and insertions, so that rows keep
// their elements; checked against the operations a recording view sees and the model tester.
#include "app/ui/websites/WebsitesListModel.h"
#include "tests/support/CaseText.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tanvex::app::ui::websites {
namespace {

// The id doubles as the title and the address is the same by default, so two rows built from one
// letter are equal and count as unchanged.
WebsitesItem row(const QString& id, const QString& url = QStringLiteral("https://a.test"))
{
    return WebsitesItem{url, common::text::TextString{id}, common::images::ImageFromWeb{}, std::nullopt, std::nullopt,
                        id};
}

// Each character is the id of one row: "abc" gives three rows, an empty text an empty list.
QList<WebsitesItem> rows(const QString& ids)
{
    QList<WebsitesItem> out;
    for (const QChar c : ids) {
        out.append(row(QString(c)));
    }
    return out;
}

// Reads through the role, as a view does, so the result also covers data() and rowCount().
QString idsOf(const WebsitesListModel& model)
{
    QString out;
    for (int i = 0; i < model.rowCount(); ++i) {
        out += model.data(model.index(i), WebsitesListModel::SiteIdRole).toString();
    }
    return out;
}

struct DiffCase {
    const char* name;
    const char* before;
    const char* after;
    // What a view is told, in order: "-i" removed at i, "+i" inserted at i, "m i>j" moved, "~i" changed.
    const char* operations;
};

void PrintTo(const DiffCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.name, os);
}

class ListDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ListDiff, TellsTheViewWhatMovedWasAddedOrLeft)
{
    // The first list is set before anything listens, so only the step from before to after is
    // recorded.
    WebsitesListModel model;
    model.setSites(rows(QString::fromLatin1(GetParam().before)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList seen;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        // A range is written out from its last row down, so one removal of rows 0 to 2 reads
        // "-2,-1,-0", just like three single removals from the end.
        for (int i = last; i >= first; --i)
            seen.append(QStringLiteral("-%1").arg(i));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) { seen.append(QStringLiteral("+%1").arg(first)); });
    // Qt gives the destination as a row before the move. For the upward moves in these cases that
    // equals the final row.
    QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                     [&](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                         seen.append(QStringLiteral("m %1>%2").arg(from).arg(to));
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex&) {
        seen.append(QStringLiteral("~%1").arg(a.row()));
    });

    QList<WebsitesItem> next = rows(QString::fromLatin1(GetParam().after));
    // The letters can't express a changed address, so this case is picked out by name and row 1 is
    // altered here; renaming the case means changing this text too.
    if (std::string_view(GetParam().name) == "changed_data") {
        next[1].url = QStringLiteral("https://b.test");
    }
    model.setSites(next);
    EXPECT_EQ(idsOf(model), QString::fromLatin1(GetParam().after));
    EXPECT_EQ(model.sites(), next);
    EXPECT_EQ(seen.join(u','), QString::fromLatin1(GetParam().operations));
}

// "mixed" runs: abcd loses c at 2 and a at 0, leaving bd; x goes in at 0 for xbd; d moves from 2
// to 1 for xdb; z goes in at 3 for xdbz. In "repeated_id" the old a keeps row 0 and the second one
// is inserted after it.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListDiff,
    ::testing::Values(DiffCase{"same", "abc", "abc", ""}, DiffCase{"newest_on_top", "abc", "nabc", "+0"},
                      DiffCase{"first_of_empty", "", "a", "+0"}, DiffCase{"middle_deleted", "abc", "ac", "-1"},
                      DiffCase{"all_deleted", "abc", "", "-2,-1,-0"}, DiffCase{"moved_up", "abc", "cab", "m 2>0"},
                      DiffCase{"swapped", "ab", "ba", "m 1>0"}, DiffCase{"mixed", "abcd", "xdbz", "-2,-0,+0,m 2>1,+3"},
                      DiffCase{"changed_data", "abc", "abc", "~1"}, DiffCase{"repeated_id", "ab", "aab", "+1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebsitesListModelTest, GivesEachRowItsItemAndId)
{
    WebsitesListModel model;
    model.setSitesVariant(itemValues({WebsitesItem::google(), WebsitesItem::swag()}));
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.data(model.index(1), WebsitesListModel::SiteIdRole).toString(), "swag");
    EXPECT_EQ(model.data(model.index(0), WebsitesListModel::ItemRole).value<WebsitesItem>(), WebsitesItem::google());
    // Delegates reach the item by this name, so changing it breaks QML without a compile error.
    EXPECT_EQ(model.roleNames().value(WebsitesListModel::ItemRole), "item");
    // Row 5 lies past the two rows; the answer must be an invalid value, not a read outside the
    // list.
    EXPECT_FALSE(model.data(model.index(5), WebsitesListModel::ItemRole).isValid());
}

} // namespace
} // namespace tanvex::app::ui::websites
