#pragma once
// The serial log: one text line per decoded board line, written by the serial worker while
// logging is on, optionally continued in a new file each time a size limit is reached.
//
// Every operation that can end the log returns the one text the worker reports as
// "logging stopped"; after such a text no log is open. Plain C++, no Qt: the worker thread
// owns it alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/buffered_file.hpp"
#include "core/files/local_time.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class SerialLogFile {
public:
    // The clock names the rotated files; tests fix it.
    explicit SerialLogFile(LocalClock clock = local_time_now);

    // Opens `path` for writing, creating it or emptying it (mode 0666 before the umask); what
    // is not a regular file there (a FIFO, a device) is refused without waiting for a peer.
    // On failure returns "Log start failed: {reason}" and a log that was open stays open and
    // unchanged; on success a log that was open is flushed and closed first. Rotated files go
    // to the directory of `path` (the working directory when it has none). `limit_kib` 0
    // means no size limit.
    [[nodiscard]] std::optional<Failure> begin(const std::filesystem::path& path, std::string port_name,
                                               std::uint64_t limit_kib);

    // Writes "{time} {prefix}{text}\n", or "{prefix}{text}\n" when the time text is empty.
    // The line that brings the file to the size limit ends that file whole; the next line
    // goes to a new one. Returns "Logging stopped: {reason}" when the log ended on a write
    // error or a failed switch; the file then ends with its last whole line. Does nothing
    // while no log is open.
    [[nodiscard]] std::optional<Failure> write_line(std::string_view time_text, std::string_view prefix,
                                                    std::string_view text);

    // Writes out the buffer (once per read batch). Returns "Logging stopped: {reason}" when
    // that failed; the log is then closed.
    [[nodiscard]] std::optional<Failure> flush();

    // Flushes and closes the log, if open, reporting nothing (the user asked to stop).
    void stop();

    bool is_open() const { return file_.is_open(); }

private:
    [[nodiscard]] std::optional<Failure> abort_with(const std::error_code& ec);
    [[nodiscard]] std::optional<Failure> switch_file();

    LocalClock clock_;
    std::filesystem::path dir_;
    std::string port_name_;
    BufferedFile file_;
    std::uint64_t bytes_written_ = 0;
    std::uint64_t limit_kib_ = 0;
};

} // namespace kelvo
