/*
 * Tests BoolListModel, a list model whose rows each expose one boolean under ValueRole. The
 * fixture attaches Qt's model tester and spies on the insert, remove, change and reset signals.
 * Each test then checks both the values read back through data() and the exact notifications that
 * set_values and set_value emit.
 */
#include "app/state/bool_list_model.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace kelvo {
namespace {

class BoolListModelTest : public testing::Test {
protected:
    BoolListModel model;
    // Any broken notification or index aborts the run.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    // Members initialise in declaration order, so the spies connect to an already built model.
    // Each spy records a signal's arguments, and for insertions and removals [1] and [2] are the
    // first and last row.
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removed{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
    QSignalSpy reset{&model, &QAbstractItemModel::modelReset};

    QList<bool> shown() const
    {
        QList<bool> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.append(model.data(model.index(row), BoolListModel::ValueRole).toBool());
        return rows;
    }

    std::vector<int> changed_rows() const
    {
        std::vector<int> rows;
        // Each change signal must cover exactly one row and name only ValueRole; the rows come
        // back in the order emitted.
        for (const QList<QVariant>& signal : changed) {
            const auto first = signal[0].value<QModelIndex>();
            const auto last = signal[1].value<QModelIndex>();
            EXPECT_EQ(first, last);
            EXPECT_EQ(signal[2].value<QList<int>>(), QList<int>{BoolListModel::ValueRole});
            rows.push_back(first.row());
        }
        return rows;
    }
};

TEST_F(BoolListModelTest, RowsAnswerTheValueRoleByName)
{
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{BoolListModel::ValueRole, "value"}}));
    model.set_values({true, false});
    EXPECT_EQ(model.data(model.index(0), BoolListModel::ValueRole), QVariant(true));
    EXPECT_EQ(model.data(model.index(1), BoolListModel::ValueRole), QVariant(false));
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
}

TEST_F(BoolListModelTest, SetValuesInsertsChangesAndRemovesOnlyWhatDiffers)
{
    // Filling the empty model gives one insertion of rows 0 to 2 and no change notifications.
    model.set_values({true, false, true});
    EXPECT_EQ(shown(), (QList<bool>{true, false, true}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_TRUE(changed_rows().empty());

    // Same length: one notification per changed row, none for the rest.
    model.set_values({true, true, false});
    EXPECT_EQ(shown(), (QList<bool>{true, true, false}));
    // From {true,false,true} to {true,true,false}, rows 1 and 2 differ and row 0 does not.
    EXPECT_EQ(changed_rows(), (std::vector<int>{1, 2}));

    // Longer: the tail is inserted after the changes of the common rows.
    changed.clear();
    model.set_values({false, true, false, true, true});
    EXPECT_EQ(shown(), (QList<bool>{false, true, false, true, true}));
    // The first three of the new values differ from {true,true,false} only at row 0.
    EXPECT_EQ(changed_rows(), std::vector<int>{0});
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 3);
    EXPECT_EQ(inserted[1][2].toInt(), 4);

    // Shorter, then empty.
    changed.clear();
    model.set_values({false, false});
    EXPECT_EQ(shown(), (QList<bool>{false, false}));
    // From {false,true,false,true,true}, rows 2 to 4 are removed and row 1 turns false, so there
    // is one change and one removal spanning 2 to 4.
    EXPECT_EQ(changed_rows(), std::vector<int>{1});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(removed[0][2].toInt(), 4);

    // Emptying the model is another removal, never a reset.
    model.set_values({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(BoolListModelTest, SingleRowsChangeInPlaceAndMissingRowsAreIgnored)
{
    model.set_values({false, false});
    model.set_value(1, true);
    // Setting a row to the value it already holds emits nothing, so the two calls give one change,
    // for row 1.
    model.set_value(1, true);
    EXPECT_EQ(changed_rows(), std::vector<int>{1});
    EXPECT_TRUE(model.value(1));
    EXPECT_FALSE(model.value(0));

    changed.clear();
    // set_value ignores rows outside 0 to rowCount()-1, and value() answers false for them.
    model.set_value(-1, true);
    model.set_value(2, true);
    EXPECT_TRUE(changed_rows().empty());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.value(-1));
    EXPECT_FALSE(model.value(2));
}

} // namespace
} // namespace kelvo
