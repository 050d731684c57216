#include "app/worker/row_buffer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvo {
namespace {

SharedLines read(int from, int to)
{
    auto out = std::make_shared<ReadLines>(0, "12:00:00.000");
    for (int i = from; i < to; ++i)
        out->add(i % 2 ? "[Core0] " : "", std::to_string(i), static_cast<std::uint8_t>(i % 2));
    return out;
}

std::string texts(const std::vector<LogRow>& taken)
{
    std::string s;
    for (const LogRow& r : taken)
        s += r.text + ",";
    return s;
}

// Rows are kept in the reads they came in; trims and takes that end inside a read must still
// give every row once, in order, and count exactly what the limit dropped.
TEST(RowBuffer, TrimsAndTakesAcrossBatchBoundaries)
{
    RowBuffer buffer(5);
    auto push = [&](int from, int to) { buffer.push(read(from, to)); };
    push(0, 3);
    push(3, 7); // 7 rows: 0 and 1 trimmed from inside the first batch
    EXPECT_EQ(buffer.pending(), 7U);
    RowBuffer::Taken taken = buffer.take(2);
    EXPECT_EQ(texts(taken.rows), "2,3,");
    EXPECT_EQ(taken.dropped, 2U);
    const LogRow& three = taken.rows[1];
    EXPECT_EQ(three.prefix, "[Core0] ");
    EXPECT_EQ(three.time_text, "12:00:00.000");
    EXPECT_EQ(three.channel, 1);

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
