#include "app/worker/channel.hpp"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

using namespace std::chrono_literals;

// Whatever mix of single sends, batch sends, single receives and drains (whole or in part),
// items come out once each and in the order they went in, also when the queue's storage is
// recycled between drains and when receives leave a taken front behind.
TEST(Channel, MixedSendsAndReceivesKeepOrder)
{
    auto [tx, rx] = make_channel<std::string>();
    int next_in = 0;
    int next_out = 0;
    std::vector<std::string> batch;
    auto expect_next = [&](const std::string& item) { EXPECT_EQ(item, std::to_string(next_out++)); };
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < round % 7; ++i)
            ASSERT_TRUE(tx.send(std::to_string(next_in++)));
        for (int i = 0; i < (round * 37) % 150; ++i)
            batch.push_back(std::to_string(next_in++));
        ASSERT_TRUE(tx.send_all(batch));
        EXPECT_TRUE(batch.empty());
        // Receive some one at a time (over 64 now and then, so the front is dropped while
        // items remain), then drain the rest into a vector that may already hold items.
        for (int i = 0; i < (round * 11) % 90; ++i)
            if (auto item = rx.try_receive())
                expect_next(*item);
        std::vector<std::string> out;
        if (round % 3 == 0)
            out.push_back("kept");
        const std::size_t before = out.size();
        std::size_t n = rx.drain(out, static_cast<std::size_t>(round % 5 * 20)); // part, maybe
        n += rx.drain(out);
        ASSERT_EQ(out.size(), before + n);
        if (before) {
            EXPECT_EQ(out.front(), "kept");
        }
        for (std::size_t i = before; i < out.size(); ++i)
            expect_next(out[i]);
        EXPECT_EQ(next_out, next_in) << "round " << round;
    }
    EXPECT_FALSE(rx.try_receive());
    EXPECT_FALSE(rx.receive_for(1ms));
}

TEST(Channel, SendsFailOnceTheReceiverIsGoneAndTheEndsNoticeEachOther)
{
    auto [tx, rx] = make_channel<int>();
    ASSERT_TRUE(tx.send(1));
    EXPECT_FALSE(rx.senders_gone());
    {
        Sender<int> copy = tx;
        tx = {};
        EXPECT_FALSE(rx.senders_gone());
        ASSERT_TRUE(copy.send(2));
    }
    // Every sender is gone, but items still wait.
    EXPECT_FALSE(rx.senders_gone());
    std::vector<int> out;
    EXPECT_EQ(rx.drain(out), 2U);
    EXPECT_TRUE(rx.senders_gone());

    auto [tx2, rx2] = make_channel<int>();
    rx2.close();
    std::vector<int> batch{1, 2};
    EXPECT_FALSE(tx2.send(3));
    EXPECT_FALSE(tx2.send_all(batch));
    EXPECT_EQ(batch.size(), 2U); // nothing was taken
}

// The worker sleeps in poll() on this descriptor: every send and the last sender's end must
// make it readable, and a clear must make it quiet again.
TEST(Channel, WakeHandleTurnsReadableOnSendAndWhenTheSendersGo)
{
    auto readable = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
    };
    auto [tx, rx] = make_channel<int>();
    const int fd = rx.wake_handle();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(rx.wake_handle(), fd);
    EXPECT_FALSE(readable(fd));

    ASSERT_TRUE(tx.send(1));
    EXPECT_TRUE(readable(fd));
    rx.clear_wake();
    EXPECT_FALSE(readable(fd));
    EXPECT_EQ(rx.try_receive(), 1);

    std::vector<int> batch{2, 3};
    ASSERT_TRUE(tx.send_all(batch));
    EXPECT_TRUE(readable(fd));
    rx.clear_wake();

    Sender<int> copy = tx;
    tx = {};
    EXPECT_FALSE(readable(fd)); // a sender is left
    copy = {};
    EXPECT_TRUE(readable(fd));
}

} // namespace
} // namespace kelvo
