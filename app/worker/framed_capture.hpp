#pragma once
// A framed capture: frames "~", length L (counting every byte of the frame), then the rest.
// The bytes go to the file unchanged; right after the last byte of every complete frame
// comes a 20-byte time mark.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/worker/capture_file.hpp"
#include "core/files/local_time.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

// " MM-DD#hh:mm:ss.mmm" (19 bytes) and one byte (year + 62) modulo 256.
using FrameStamp = std::array<std::uint8_t, 20>;

FrameStamp make_frame_stamp(const LocalTime& t);

class FramedCapture {
public:
    // `name` is the channel's descriptor name; the file gets the extension "bin".
    FramedCapture(std::filesystem::path directory, std::string name, LocalClock clock);

    // Writes one chunk with a time mark after each frame it completes. The time is read once
    // per chunk, so all frames completed in it carry the same mark. The file is created on
    // the first chunk even when no frame completes. The failure that switches the capture
    // off, if this chunk's does (as CaptureFile says).
    [[nodiscard]] std::optional<Failure> feed(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::optional<Failure> flush() { return file_.flush(); }

private:
    enum class State { Outside, AfterStart, Inside };

    // Advances the frame state by one byte; true when the byte completes a frame.
    bool step(std::uint8_t b);

    CaptureFile file_;
    State state_ = State::Outside;
    unsigned count_ = 0;
    unsigned length_ = 0;
    std::vector<std::size_t> frame_ends_; // scratch: offsets within a chunk after which to stamp
};

} // namespace kelvo
