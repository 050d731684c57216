#pragma once
// The record capture: the payloads of a record channel form a stream of records
//   A5 A5, a header byte (bit 3: a payload follows), eight more header bytes,
//   [word count n, then 4 * n payload bytes when n is not 0]
// with possibly stray bytes in between. Every complete record goes to the file behind a
// 9-byte time header; stray bytes go in unchanged.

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

// Year high byte, year low byte, month, day, hour, minute, second, millisecond modulo 256, 0.
using CaptureTimeHeader = std::array<std::uint8_t, 9>;

CaptureTimeHeader make_capture_time_header(const LocalTime& t);

class RecordCapture {
public:
    // `name` is the channel's descriptor name; the file gets the extension "log".
    RecordCapture(std::filesystem::path directory, std::string name, LocalClock clock);

    // Runs the record parser over one chunk. A record may span chunks; its bytes wait here
    // until it completes. The failure that switches the capture off, if this chunk's does (as
    // CaptureFile says): the rest of the chunk then has nowhere to go.
    [[nodiscard]] std::optional<Failure> feed(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::optional<Failure> flush() { return file_.flush(); }

private:
    // The bytes collected, unchanged or behind a time header, as one record.
    [[nodiscard]] std::optional<Failure> write_raw();
    [[nodiscard]] std::optional<Failure> write_record();
    void reset();

    CaptureFile file_;
    std::vector<std::uint8_t> collected_;
    int state_ = 0;      // 0, 1: sync bytes; 2: header byte; 3: rest of the header; 4: word count; 5: payload
    unsigned count_ = 0; // header bytes so far in states 1..3, payload bytes in state 5
    bool has_payload_ = false;
    unsigned words_ = 0;
};

} // namespace kelvo
