#include "app/worker/framed_capture.hpp"

#include <cstdio>
#include <utility>

namespace kelvo {
namespace {

constexpr std::uint8_t frame_start = 0x7E; // "~"
constexpr std::uint8_t max_frame_length = 0xFD;

} // namespace

FrameStamp make_frame_stamp(const LocalTime& t)
{
    FrameStamp stamp{};
    char text[32];
    const int n = std::snprintf(text, sizeof text, " %02d-%02d#%02d:%02d:%02d.%03d", t.month, t.day, t.hour, t.minute,
                                t.second, t.millisecond);
    // Every field of a real time has exactly the width above; anything else is cut or padded
    // so the mark keeps its 20 bytes.
    for (std::size_t i = 0; i < 19; ++i)
        stamp[i] = i < static_cast<std::size_t>(n) ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
    stamp[19] = static_cast<std::uint8_t>((static_cast<unsigned>(t.year) + 62U) & 0xFFU);
    return stamp;
}

FramedCapture::FramedCapture(std::filesystem::path directory, std::string name, LocalClock clock)
    : file_(std::move(directory), std::move(name), "bin", std::move(clock))
{
}

bool FramedCapture::step(std::uint8_t b)
{
    switch (state_) {
    case State::Outside:
        if (b == frame_start) {
            count_ = 1;
            state_ = State::AfterStart;
        } else {
            count_ = 0;
        }
        return false;
    case State::AfterStart:
        if (b > max_frame_length) {
            count_ = 0;
            state_ = State::Outside;
            return false;
        }
        length_ = b;
        count_ = 2;
        state_ = State::Inside;
        return false;
    case State::Inside:
        ++count_;
        if (count_ == length_) {
            count_ = 0;
            state_ = State::Outside;
            return true;
        }
        if (count_ < length_)
            return false;
        // Lengths below 3 cannot describe a frame: look for the next start right here.
        if (b == frame_start) {
            count_ = 1;
            state_ = State::AfterStart;
        } else {
            count_ = 0;
            state_ = State::Outside;
        }
        return false;
    }
    return false;
}

std::optional<Failure> FramedCapture::feed(std::span<const std::uint8_t> bytes)
{
    frame_ends_.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (step(bytes[i]))
            frame_ends_.push_back(i + 1);

    if (std::optional<Failure> failed = file_.open())
        return failed;
    if (!file_.is_open())
        return std::nullopt; // off until closed
    // One time for the whole chunk, read only when a frame completes in it: most chunks are a
    // few bytes of a longer frame, and formatting a local time for each would dominate.
    FrameStamp stamp{};
    if (!frame_ends_.empty())
        stamp = make_frame_stamp(file_.now());
    std::size_t from = 0;
    for (const std::size_t end : frame_ends_) {
        if (std::optional<Failure> failed = file_.write(bytes.subspan(from, end - from)))
            return failed;
        if (std::optional<Failure> failed = file_.write(stamp))
            return failed;
        file_.end_record();
        from = end;
    }
    if (from < bytes.size()) {
        if (std::optional<Failure> failed = file_.write(bytes.subspan(from)))
            return failed;
    }
    // Bytes outside any frame are whole as they are; a frame's first bytes are not.
    if (state_ == State::Outside)
        file_.end_record();
    return std::nullopt;
}

} // namespace kelvo
