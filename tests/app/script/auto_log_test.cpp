// The auto log's rows: time-stamped, newest last, at most 2000.
#include "app/script/auto_log.hpp"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(AutoLog, KeepsTheNewestRowsWithTheirTimeStamps)
{
    AutoLog log;
    // Fatal mode aborts the test on the first inconsistent signal or index.
    QAbstractItemModelTester tester(log.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(log.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(log.model(), &QAbstractItemModel::modelReset);

    log.append(QStringLiteral("<b>run</b> x.txt"));
    // A stamp of twelve characters, then two spaces, then the text as given, markup included.
    const QRegularExpression row(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  <b>run</b> x\\.txt$"));
    EXPECT_TRUE(row.match(log.rows().value(0)).hasMatch()) << log.rows().value(0).toStdString();

    // 2000 more rows after the first make 2001, so the oldest drops out and row 0 becomes "1".
    for (int i = 1; i <= AutoLog::max_rows; ++i)
        log.append(QString::number(i));
    ASSERT_EQ(log.model()->rowCount(), AutoLog::max_rows);
    EXPECT_TRUE(log.rows().first().endsWith(QStringLiteral("  1")));
    EXPECT_TRUE(log.rows().last().endsWith(QStringLiteral("  2000")));
    // One rowsInserted for each of the 2001 appends, including those that pushed a row out.
    EXPECT_EQ(inserted.count(), AutoLog::max_rows + 1);
    EXPECT_EQ(reset.count(), 0); // a view adds rows, it never rebuilds

    log.clear();
    EXPECT_EQ(log.model()->rowCount(), 0);
    // Clearing an already empty log leaves it empty.
    log.clear();
    EXPECT_EQ(log.model()->rowCount(), 0);
}

} // namespace
} // namespace kelvo
