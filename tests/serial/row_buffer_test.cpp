#include "app/serial/row_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

std::vector<LogRow> rows(int from, int to)
{
    std::vector<LogRow> out;
    for (int i = from; i < to; ++i)
        out.push_back(LogRow{"", "", std::to_string(i), 0});
    return out;
}

std::string texts(const std::vector<LogRow>& taken)
{
    std::string s;
    for (const LogRow& r : taken)
        s += r.text + ",";
    return s;
}

// Rows are kept in their pushed batches; trims and takes that end inside a batch must still
// give every row once, in order, and count exactly what the limit dropped.
TEST(RowBuffer, TrimsAndTakesAcrossBatchBoundaries)
{
    RowBuffer buffer(5);
    auto push = [&](int from, int to) {
        std::vector<LogRow> batch = rows(from, to);
        buffer.push(batch);
        EXPECT_TRUE(batch.empty());
    };
    push(0, 3);
    push(3, 7); // 7 rows: 0 and 1 trimmed from inside the first batch
    EXPECT_EQ(buffer.pending(), 7U);
    RowBuffer::Taken taken = buffer.take(2);
    EXPECT_EQ(texts(taken.rows), "2,3,");
    EXPECT_EQ(taken.dropped, 2U);

    push(7, 9);  // 4,5,6,7,8 queued
    push(9, 15); // a batch above the limit: everything before 10 goes
    taken = buffer.take(1);
    EXPECT_EQ(texts(taken.rows), "10,");
    EXPECT_EQ(taken.dropped, 6U);
    taken = buffer.take();
    EXPECT_EQ(texts(taken.rows), "11,12,13,14,");
    EXPECT_EQ(taken.dropped, 0U);
    EXPECT_EQ(buffer.pending(), 0U);

    push(15, 17);
    push(17, 20); // 2 dropped
    buffer.clear();
    EXPECT_EQ(buffer.pending(), 0U);
    taken = buffer.take();
    EXPECT_TRUE(taken.rows.empty());
    EXPECT_EQ(taken.dropped, 0U);
}

} // namespace
} // namespace kelvo
