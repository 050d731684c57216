#pragma once
// The scope's open CSV file: rows as samples arrive, behind an 8 KiB buffer flushed every
// 200 rows. A write error (a full disk) closes the file and is reported, never ignored: the
// file then ends after its last whole row.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/files/buffered_file.hpp"
#include "core/scope/scope_run.hpp"
#include "core/text/failure.hpp"

namespace kelvo {

class ScopeCsvWriter {
public:
    static constexpr std::size_t rows_per_flush = 200;

    // Closes a file still open (as close()), then creates or empties the file (mode 0666
    // before the umask), writes `header_line` and flushes; what is not a regular file is
    // refused. On failure, the close's too, no file stays open and the error's text is
    // returned.
    [[nodiscard]] std::optional<Failure> open(const std::filesystem::path& path, std::string_view header_line,
                                              std::size_t columns);

    bool is_open() const { return file_.is_open(); }
    std::size_t columns() const { return columns_; }

    // Writes what `sample` asks for: without an X axis one time row per sample; with one the
    // sample goes into the row of its X value, and the row of the previous X value is written
    // when the X value changes. A sample of a column the file does not have is left out. On a
    // write error the file is closed and the error's text returned.
    [[nodiscard]] std::optional<Failure> record(const ScopeSample& sample, bool x_axis);

    // The pending row, a flush and the close. Not open afterwards; the error's text when any
    // of it failed.
    [[nodiscard]] std::optional<Failure> close();

private:
    struct PendingRow {
        std::int64_t x = 0;
        std::vector<std::optional<std::int64_t>> values;
    };

    static constexpr std::size_t time_digits = 12;   // "HH:MM:SS:mmm"
    static constexpr std::size_t number_digits = 20; // a 64-bit value with its sign
    // The room a time row is put together in: the widest row, and what is copied past a
    // row's end.
    std::size_t time_row_room() const;
    // Puts the time row of `sample` at `out`, which has time_row_room(); returns the end.
    char* put_time_row(char* out, const ScopeSample& sample);

    [[nodiscard]] std::error_code write_row(const ScopeSample& sample, bool x_axis);
    // Writes the X row still being filled, if any.
    [[nodiscard]] std::error_code write_pending_row();
    [[nodiscard]] std::error_code write_line(std::string_view line);
    // Closes after a write error, dropping what is buffered; gives the error's text.
    [[nodiscard]] Failure fail(const std::error_code& error);
    // Puts "HH:MM:SS:mmm" of a receive time at `out`, which has room for 12 bytes, or nothing
    // when it is no date; returns the end. The local clock is looked up once per second.
    char* put_time(char* out, double epoch_ms);

    BufferedFile file_;
    std::size_t columns_ = 0;
    std::size_t rows_since_flush_ = 0;
    std::optional<PendingRow> pending_;
    std::string line_;

    std::optional<double> cached_time_ms_; // the instant of cached_time_, when it is a number
    char cached_time_[12] = {};
    std::size_t cached_time_size_ = 0;
    std::optional<double> cached_second_;
    char cached_clock_[9] = {}; // "HH:MM:SS:" of cached_second_, when it had a date
    bool cached_has_date_ = false;
};

} // namespace kelvo
