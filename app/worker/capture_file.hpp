#pragma once
// One capture file: created on the first write under a name that carries the time, then
// written through a buffer. If it cannot be created or written (a full disk) the capture is
// off (one failure, its information text) and swallows everything until it is closed; a file
// that could not be written ends after its last whole record.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/buffered_file.hpp"
#include "core/files/local_time.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class CaptureFile {
public:
    // `name` is the channel's descriptor name, `extension` "log" or "bin" (without the dot).
    CaptureFile(std::filesystem::path directory, std::string name, std::string_view extension, LocalClock clock);

    // Creates the file on the first call: "{name}_{Y}_{MM}_{DD}_{hhmmss}.{ext}", or with "_1"
    // .. "_99" before the extension when taken. Only the call that switches the capture off
    // answers a failure: "BT capture off: can't {reason}".
    [[nodiscard]] std::optional<Failure> open();
    // Whether the file is open: not before the first open(), nor while the capture is off.
    bool is_open() const { return state_ == State::Open; }

    // Writes through the buffer, opening the file first if need be; while the capture is off
    // nothing is written. A write error switches it off with "BT capture off: can't write
    // {path}: {reason}".
    [[nodiscard]] std::optional<Failure> write(std::span<const std::uint8_t> bytes);

    // Ends a whole record (or stamped frame) at what was written so far: a write error cuts
    // the file back to the last end that reached it.
    void end_record()
    {
        if (state_ == State::Open)
            file_.end_record();
    }

    // Writes out the buffer of an open file; an error switches the capture off as in write.
    [[nodiscard]] std::optional<Failure> flush();

    // The local time source shared with the parser (record and frame time marks).
    LocalTime now() const { return clock_(); }

private:
    enum class State { Pending, Open, Off };

    std::filesystem::path directory_;
    std::string name_;
    std::string extension_;
    LocalClock clock_;
    [[nodiscard]] Failure fail(const std::error_code& error);

    State state_ = State::Pending;
    BufferedFile file_;
    std::filesystem::path path_; // of the open file
};

} // namespace kelvo
