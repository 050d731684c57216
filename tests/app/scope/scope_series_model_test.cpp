/*
 * Checks the scope series model through its named roles and its change signals, with Qt's model
 * tester watching every notification. The first test reads one row back role by role, including
 * the nested point model that the row hands out. The second test drives successive set_series
 * calls and counts resets and per-row dataChanged signals. Refreshes that keep the row count are
 * expected to rewrite rows in place and signal only the rows that differ. A change in row count,
 * or a clear, is expected to reset the model.
 */
#include "app/scope/scope_series_model.hpp"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Only pattern and the number of (0.5, 0.25) points vary between calls, so two calls with equal
// arguments build equal rows; the refresh test relies on that to make a refresh that changes
// nothing.
ScopeSeriesView view(const char* pattern, std::size_t points)
{
    ScopeSeriesView v;
    v.avg_text = "1";
    v.path = {{0, 5000}};
    v.max_text = "2";
    v.min_text = "0";
    v.pattern = pattern;
    v.end_time_text = "09:00:10";
    v.start_time_text = "09:00:00";
    v.window_min_text = "0";
    v.window_max_text = "2";
    for (std::size_t i = 0; i < points; ++i)
        v.points.push_back({0.5F, 0.25F});
    v.sample_count = 3;
    return v;
}

class ScopeSeriesModelTest : public ::testing::Test {
protected:
    ScopeSeriesModel model;
    // Any broken notification or index aborts the run.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    // Declared after model, so the tester and both spies are built once the model exists and see
    // every signal from the first set_series on; their counts add up over a whole test.
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
    QSignalSpy reset{&model, &QAbstractItemModel::modelReset};
};

TEST_F(ScopeSeriesModelTest, OneRolePerFieldInRecordOrder)
{
    model.set_series({view("a=", 2)});
    const QHash<int, QByteArray> roles = model.roleNames();
    // Role ids run consecutively from AvgTextRole in exactly this order, so AvgTextRole + i names
    // the i-th entry.
    const QList<QByteArray> names{"avg_text",        "path_commands", "max_text",        "min_text",
                                  "pattern",         "end_time_text", "start_time_text", "window_min_text",
                                  "window_max_text", "points",        "sample_count",    "path"};
    ASSERT_EQ(roles.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(roles.value(ScopeSeriesModel::AvgTextRole + i), names[i]);

    const QModelIndex row = model.index(0);
    // The first nine roles hold plain values; path_commands turns the single path point (0, 5000)
    // into "M 0.0 500.0 ".
    const QList<QVariant> expected{"1", "M 0.0 500.0 ", "2", "0", "a=", "09:00:10", "09:00:00", "0", "2"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row.data(ScopeSeriesModel::AvgTextRole + i), expected[i]) << names[i].constData();
    EXPECT_EQ(row.data(ScopeSeriesModel::SampleCountRole).toInt(), 3);

    // PointsRole carries the row's point model as a QObject pointer; qobject_cast yields null if
    // that object is not an item model, which the next line rejects.
    auto* points = qobject_cast<QAbstractItemModel*>(row.data(ScopeSeriesModel::PointsRole).value<QObject*>());
    ASSERT_NE(points, nullptr);
    QAbstractItemModelTester point_tester(points, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(points->rowCount(), 2);
    const QHash<int, QByteArray> point_roles = points->roleNames();
    // Point roles are looked up by name; row 1 is the second of the two identical points.
    EXPECT_EQ(points->index(1, 0).data(point_roles.key("x")).toFloat(), 0.5F);
    EXPECT_EQ(points->index(1, 0).data(point_roles.key("y")).toFloat(), 0.25F);
    // Display is not served, so a view must read the named roles.
    EXPECT_FALSE(row.data(Qt::DisplayRole).isValid());
}

TEST_F(ScopeSeriesModelTest, SameCountRewritesRowsInPlaceOtherwiseReplacesThem)
{
    model.set_series({view("a=", 1), view("b=", 1)});
    EXPECT_EQ(reset.count(), 1);
    // QPointer turns null once the point model is deleted, which shows below whether the first
    // model was released.
    QPointer<ScopePointModel> old_points = model.at(0).points;

    // Same row count: no reset, but one dataChanged per row in row order, since both rows' point
    // counts differ.
    model.set_series({view("a=", 5), view("b=", 6)});
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 1);
    // Every refresh hands over a new point model; the old one goes once the views had it.
    EXPECT_NE(model.at(0).points.data(), old_points.data());
    EXPECT_EQ(model.at(1).points->rowCount(), 6);
    // No event loop runs here, so deferred deletes are flushed by hand before checking that the
    // old model is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old_points.isNull());

    // A refresh that changes nothing tells nothing, and one that changes a row tells that row.
    QPointer<ScopePointModel> kept = model.at(0).points;
    model.set_series({view("a=", 5), view("b=", 6)});
    // Identical input: the count stays 2 and row 0 keeps its point model.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.at(0).points.data(), kept.data());
    // Only row 1's point count goes from 6 to 7, so only row 1 is signalled.
    model.set_series({view("a=", 5), view("b=", 7)});
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[2][0].value<QModelIndex>().row(), 1);

    // A new curve alone tells its row. A row whose curve stays keeps the very same path, so
    // that its plot has nothing to take in again.
    ScopeSeriesView moved = view("b=", 7);
    moved.path = {{0, 4000}, {10000, 6000}};
    model.set_series({view("a=", 5), moved});
    ASSERT_EQ(changed.count(), 4);
    // Two points render as a move then a line, each coordinate a tenth of its path value: (0,
    // 4000) gives "M 0.0 400.0", and (10000, 6000) gives "L 1000.0 600.0".
    EXPECT_EQ(model.index(1).data(ScopeSeriesModel::PathCommandsRole), "M 0.0 400.0 L 1000.0 600.0 ");
    const ScopeSeriesPath curve = model.at(1).path;
    moved.avg_text = "9";
    model.set_series({view("a=", 5), moved});
    ASSERT_EQ(changed.count(), 5);
    EXPECT_EQ(model.at(1).avg_text, "9");
    EXPECT_TRUE(model.at(1).path == curve);
    EXPECT_EQ(model.index(1).data(ScopeSeriesModel::PathRole).value<ScopeSeriesPath>(), curve);

    // Three rows where there were two: the model resets instead of rewriting rows.
    model.set_series({view("a=", 1), view("b=", 1), view("c=", 1)});
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.count(), 3);
    model.clear(); // already empty: nothing to tell
    EXPECT_EQ(reset.count(), 3);
}

} // namespace
} // namespace kelvo
