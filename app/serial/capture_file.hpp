#pragma once
// One capture file: created on the first write under a name that carries the time, then
// written through a buffer. If it cannot be created the capture is off (one information text)
// and swallows everything until it is closed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/buffered_file.hpp"
#include "core/files/local_time.hpp"

namespace kelvo {

class CaptureFile {
public:
    // `name` is the channel's descriptor name, `extension` "log" or "bin" (without the dot).
    CaptureFile(std::filesystem::path directory, std::string name, std::string_view extension, LocalClock clock);

    // The writer, creating the file on the first call: "{name}_{Y}_{MM}_{DD}_{hhmmss}.{ext}",
    // or with "_1" .. "_99" before the extension when taken. Null while the capture is off; the
    // call that switches it off appends "BT capture off: can't {reason}" to `infos`.
    BufferedFile* open(std::vector<std::string>& infos);

    // Writes out the buffer of an open file; errors are ignored (the bytes are lost, the file
    // stays open).
    void flush();

    // The local time source shared with the parser (record and frame time marks).
    LocalTime now() const { return clock_(); }

private:
    enum class State { Pending, Open, Off };

    std::filesystem::path directory_;
    std::string name_;
    std::string extension_;
    LocalClock clock_;
    State state_ = State::Pending;
    BufferedFile file_;
};

} // namespace kelvo
