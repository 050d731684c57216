#pragma once
// One capture file: created on the first write under a name that carries the time, then
// written through a buffer. If it cannot be created or written (a full disk) the capture is
// off (one information text) and swallows everything until it is closed; a file that could
// not be written ends after its last whole record.

#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "core/files/buffered_file.hpp"
#include "core/files/local_time.hpp"

namespace kelvo {

class CaptureFile {
public:
    // `name` is the channel's descriptor name, `extension` "log" or "bin" (without the dot).
    CaptureFile(std::filesystem::path directory, std::string name, std::string_view extension, LocalClock clock);

    // Creates the file on the first call: "{name}_{Y}_{MM}_{DD}_{hhmmss}.{ext}", or with "_1"
    // .. "_99" before the extension when taken. False while the capture is off; the call that
    // switches it off appends "BT capture off: can't {reason}" to `infos`.
    bool open(std::vector<std::string>& infos);

    // Writes through the buffer, opening the file first if need be; false while the capture
    // is off. A write error switches it off with "BT capture off: can't write {path}: {reason}".
    bool write(std::span<const std::uint8_t> bytes, std::vector<std::string>& infos);

    // Ends a whole record (or stamped frame) at what was written so far: a write error cuts
    // the file back to the last end that reached it.
    void end_record() { file_.end_record(); }

    // Writes out the buffer of an open file; an error switches the capture off as in write.
    void flush(std::vector<std::string>& infos);

    // The local time source shared with the parser (record and frame time marks).
    LocalTime now() const { return clock_(); }

private:
    enum class State { Pending, Open, Off };

    std::filesystem::path directory_;
    std::string name_;
    std::string extension_;
    LocalClock clock_;
    void fail(const std::error_code& error, std::vector<std::string>& infos);

    State state_ = State::Pending;
    BufferedFile file_;
    std::filesystem::path path_; // of the open file
};

} // namespace kelvo
