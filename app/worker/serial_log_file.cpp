#include "app/worker/serial_log_file.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

#include "core/files/file_name.hpp"
#include "core/files/numbered_file.hpp"
#include "core/files/regular_file.hpp"

namespace kelvo {
namespace {

[[nodiscard]] Failure stopped(std::string_view reason) { return Failure{"Logging stopped: " + std::string(reason)}; }

// "2026_03_03_090507_042__dev_ttyUSB0": the time of the switch to the millisecond and the
// port, so files of one session sort in order.
std::string rotated_base_name(const LocalTime& t, std::string_view port_name)
{
    char millis[16];
    std::snprintf(millis, sizeof millis, "_%03d_", t.millisecond > 999 ? 999 : t.millisecond);
    return date_time_stamp(t) + millis + sanitize_file_component(port_name);
}

} // namespace

SerialLogFile::SerialLogFile(LocalClock clock) : clock_(std::move(clock)) {}

std::optional<Failure> SerialLogFile::begin(const std::filesystem::path& path, std::string port_name,
                                            std::uint64_t limit_kib)
{
    // The open log's buffer goes out before the new file is opened: when both are the same
    // file, a later flush through the old descriptor would land past the end of the emptied
    // file. The old log stays open should the new one fail.
    if (file_.is_open())
        (void)file_.flush(); // the old log ends without a word, as stop() ends it

    // Not a FIFO (the worker would wait in open() for a reader) nor a device.
    BufferedFile opened;
    if (const std::error_code error = open_regular_for_writing(path, opened))
        return failure("Log start failed: " + error.message());

    stop();
    file_ = std::move(opened);
    // A full disk must not leave half a line at the end of the log.
    file_.set_record_end('\n');
    dir_ = path.parent_path();
    port_name_ = std::move(port_name);
    bytes_written_ = 0;
    limit_kib_ = limit_kib;
    return std::nullopt;
}

std::optional<Failure> SerialLogFile::write_line(std::string_view time_text, std::string_view prefix,
                                                 std::string_view text)
{
    if (!file_.is_open())
        return std::nullopt;

    std::error_code ec;
    std::uint64_t length = prefix.size() + text.size() + 1;
    if (!time_text.empty()) {
        ec = file_.write(time_text);
        if (!ec)
            ec = file_.write(" ");
        length += time_text.size() + 1;
    }
    if (!ec)
        ec = file_.write(prefix);
    if (!ec)
        ec = file_.write(text);
    if (!ec)
        ec = file_.write("\n");
    if (ec)
        return abort_with(ec);

    bytes_written_ += length;
    if (limit_kib_ != 0 && bytes_written_ / 1024 >= limit_kib_)
        return switch_file();
    return std::nullopt;
}

std::optional<Failure> SerialLogFile::flush()
{
    if (!file_.is_open())
        return std::nullopt;
    if (auto ec = file_.flush())
        return abort_with(ec);
    return std::nullopt;
}

void SerialLogFile::stop()
{
    // Each read batch was written out by flush(), whose failure was told and ended the log:
    // nothing is left to write here, and the user asked to stop.
    (void)file_.close();
}

std::optional<Failure> SerialLogFile::abort_with(const std::error_code& ec)
{
    file_.abort();
    return stopped("can't write the log file: " + ec.message());
}

std::optional<Failure> SerialLogFile::switch_file()
{
    // The lines of the old file must be on disk before logging moves on: a failure here is
    // a lost tail of the old file and is reported like any write error.
    if (auto ec = file_.close())
        return stopped("can't write the log file: " + ec.message());

    const std::string base = rotated_base_name(clock_(), port_name_);
    NumberedFile created = create_numbered_file(dir_, base, "txt");
    switch (created.status) {
    case NumberedFile::Status::Created:
        file_ = std::move(created.file);
        file_.set_record_end('\n');
        bytes_written_ = 0;
        return std::nullopt;
    case NumberedFile::Status::AllNamesTaken: return stopped(all_names_taken_text(base, "txt"));
    case NumberedFile::Status::Failed: break;
    }
    return stopped(base + ".txt in " + dir_.string() + ": " + created.error.message());
}

} // namespace kelvo
