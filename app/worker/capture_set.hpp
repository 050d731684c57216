#pragma once
// All capture files of the serial worker: one record capture for every record channel, one
// framed capture per framed channel name. Files are created on first use in one directory
// and closed whenever the port changes; failures (a file that cannot be created or written)
// switch a capture off with one information text and never touch the port.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/worker/framed_capture.hpp"
#include "app/worker/record_capture.hpp"
#include "core/dispatch/chip_tables.hpp"
#include "core/files/exe_paths.hpp"
#include "core/files/local_time.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class CaptureSet {
public:
    // The clock names the files and gives the time marks; tests fix it.
    explicit CaptureSet(std::filesystem::path directory = default_log_dir(), LocalClock clock = local_time_now);

    // Hands one capture chunk (`name` the descriptor name) to its capture, creating the
    // capture if needed. Chunks of other kinds are ignored.
    void handle_chunk(std::string_view name, ChannelKind kind, std::span<const std::uint8_t> bytes);

    // The information texts queued since the last call, oldest first.
    std::vector<std::string> take_infos();

    // Writes out every open capture file's buffer (once per read batch); a capture whose file
    // cannot take them is switched off with an information text.
    void flush();

    // Flushes (as above), closes and forgets every capture with its parser state (a record
    // half collected is dropped). The next chunk starts a new file with a new time in its name.
    void close_captures();

    const std::filesystem::path& directory() const { return directory_; }

private:
    // Queues the text of a capture's failure, if there is one.
    void tell(std::optional<Failure> failed);

    std::filesystem::path directory_;
    LocalClock clock_;
    std::vector<std::string> infos_;
    std::unique_ptr<RecordCapture> record_;
    std::map<std::string, FramedCapture, std::less<>> framed_;
};

} // namespace kelvo
