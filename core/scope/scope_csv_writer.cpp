#include "core/scope/scope_csv_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/files/regular_file.hpp"
#include "core/scope/scope_clock.hpp"
#include "core/scope/scope_csv.hpp"

namespace kelvo {
namespace {

// The commas of a time row are copied from here a fixed 32 at a time, a move or two where a
// run of the row's own length takes a call: the row keeps as many as it needs, and what else
// was copied is written over by the rest of the row or lies past its end, outside what is
// committed. The row end follows, so that the last run is copied with it.
constexpr std::size_t comma_run = 32;
constexpr auto commas_then_row_end = [] {
    std::array<char, comma_run + 2 + comma_run> text{};
    std::fill_n(text.begin(), comma_run, ',');
    text[comma_run] = '\r';
    text[comma_run + 1] = '\n';
    return text;
}();

} // namespace

std::optional<Failure> ScopeCsvWriter::open(const std::filesystem::path& path, std::string_view header_line,
                                            std::size_t columns)
{
    // Rows of a file still open that its close cannot write out are lost: that is reported
    // as any other write failure, and no new file is opened in its place.
    if (std::optional<Failure> closed = close())
        return closed;
    // Not a FIFO (the window would wait in open() for a reader) nor a device.
    BufferedFile file;
    if (const std::error_code error = open_regular_for_writing(path, file))
        return failure(error.message());
    std::error_code ec = file.write(header_line);
    if (!ec)
        ec = file.flush();
    if (ec) {
        file.abort();
        return failure(ec.message());
    }
    file_ = std::move(file);
    // A full disk must not leave half a row at the end of the file.
    file_.set_record_end('\n');
    columns_ = columns;
    rows_since_flush_ = 0;
    pending_.reset();
    return std::nullopt;
}

std::optional<Failure> ScopeCsvWriter::record(const ScopeSample& sample, bool x_axis)
{
    if (!file_.is_open() || sample.series >= columns_)
        return std::nullopt;
    // A time row runs for every sample: while the file's buffer has the room a row is put
    // together in, it is put together right there, with no copy to make and no error code to
    // pass on.
    if (!x_axis) {
        if (char* const room = file_.room(time_row_room())) {
            file_.commit(static_cast<std::size_t>(put_time_row(room, sample) - room));
            if (++rows_since_flush_ < rows_per_flush)
                return std::nullopt;
            rows_since_flush_ = 0;
            if (const std::error_code error = file_.flush())
                return fail(error);
            return std::nullopt;
        }
    }
    if (const std::error_code error = write_row(sample, x_axis))
        return fail(error);
    return std::nullopt;
}

std::size_t ScopeCsvWriter::time_row_room() const
{
    if (columns_ < comma_run) // the time, a run of commas, the value, a run and the row end
        return time_digits + comma_run + number_digits + comma_run + 2;
    return time_digits + columns_ + 1 + number_digits + 2;
}

char* ScopeCsvWriter::put_time_row(char* out, const ScopeSample& sample)
{
    char* p = put_time(out, sample.time_ms);
    const std::size_t after = columns_ - sample.series; // commas after the value
    if (columns_ < comma_run) {
        std::memcpy(p, commas_then_row_end.data(), comma_run);
        p += sample.series + 1;
        p = std::to_chars(p, p + number_digits, sample.value).ptr;
        std::memcpy(p, commas_then_row_end.data() + comma_run - after, comma_run + 2);
        return p + after + 2;
    }
    p = std::fill_n(p, sample.series + 1, ',');
    p = std::to_chars(p, p + number_digits, sample.value).ptr;
    p = std::fill_n(p, after, ',');
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

std::error_code ScopeCsvWriter::write_row(const ScopeSample& sample, bool x_axis)
{
    if (!x_axis) {
        // The buffer is too full for the row in place: it is put together here and handed
        // over in one piece, which writes the buffer out first. Rows wider than the room here
        // take the general path.
        char row[160];
        if (time_row_room() <= sizeof row)
            return write_line({row, static_cast<std::size_t>(put_time_row(row, sample) - row)});
        char time[time_digits];
        const std::string_view time_text(time, static_cast<std::size_t>(put_time(time, sample.time_ms) - time));
        line_.clear();
        append_scope_csv_time_row(line_, time_text, columns_, sample.series, sample.value);
        return write_line(line_);
    }
    if (pending_ && pending_->x != sample.x) {
        if (std::error_code error = write_pending_row())
            return error;
    }
    if (!pending_)
        pending_ = PendingRow{sample.x, std::vector<std::optional<std::int64_t>>(columns_)};
    pending_->values[sample.series] = sample.value;
    return {};
}

std::error_code ScopeCsvWriter::write_pending_row()
{
    if (!pending_)
        return {};
    const PendingRow row = std::move(*pending_);
    pending_.reset();
    if (!file_.is_open())
        return {};
    line_.clear();
    append_scope_csv_x_row(line_, row.x, row.values);
    return write_line(line_);
}

std::optional<Failure> ScopeCsvWriter::close()
{
    std::error_code error = write_pending_row();
    if (error)
        file_.abort();
    else if (file_.is_open())
        error = file_.close();
    columns_ = 0;
    rows_since_flush_ = 0;
    if (error)
        return failure(error.message());
    return std::nullopt;
}

Failure ScopeCsvWriter::fail(const std::error_code& error)
{
    // The rows up to the last whole one are in the file; what was buffered is lost with the
    // disk's room, and the caller says so.
    file_.abort();
    pending_.reset();
    columns_ = 0;
    rows_since_flush_ = 0;
    return Failure{error.message()};
}

std::error_code ScopeCsvWriter::write_line(std::string_view line)
{
    if (std::error_code error = file_.write(line))
        return error;
    if (++rows_since_flush_ >= rows_per_flush) {
        rows_since_flush_ = 0;
        return file_.flush();
    }
    return {};
}

char* ScopeCsvWriter::put_time(char* out, double epoch_ms)
{
    if (!std::isfinite(epoch_ms))
        return out;
    // The lines of one read share their receive time: its text is made once.
    if (cached_time_ms_ == epoch_ms) {
        // All 12 bytes, which `out` has room for: a fixed copy, not a call.
        std::memcpy(out, cached_time_, sizeof cached_time_);
        return out + cached_time_size_;
    }
    char* const start = out;
    // Receive times are whole milliseconds: whole numbers then and integer arithmetic, which
    // is much cheaper here than two floors; any other instant the general way.
    double second = 0;
    int millis = 0;
    const bool whole =
        epoch_ms >= 0 && epoch_ms < 9.0e15 && static_cast<double>(static_cast<std::int64_t>(epoch_ms)) == epoch_ms;
    if (whole) {
        const auto ms = static_cast<std::int64_t>(epoch_ms);
        second = static_cast<double>(ms / 1000);
        millis = static_cast<int>(ms % 1000);
    } else {
        second = std::floor(epoch_ms / 1000.0);
        millis = static_cast<int>(std::floor(epoch_ms - second * 1000.0));
        millis = millis < 0 ? 0 : (millis > 999 ? 999 : millis);
    }
    // The hours, minutes and seconds only change with the whole second: the local clock is
    // asked once per second, not once per row.
    if (cached_second_ != second) {
        cached_has_date_ = false;
        if (const auto t = local_clock_of_day(second * 1000.0)) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d:", t->hour, t->minute, t->second);
            cached_has_date_ = std::strlen(text) == sizeof cached_clock_;
            std::memcpy(cached_clock_, text, sizeof cached_clock_);
        }
        cached_second_ = second;
    }
    if (cached_has_date_) {
        std::memcpy(out, cached_clock_, sizeof cached_clock_);
        out += sizeof cached_clock_;
        *out++ = static_cast<char>('0' + millis / 100);
        *out++ = static_cast<char>('0' + millis / 10 % 10);
        *out++ = static_cast<char>('0' + millis % 10);
    }
    cached_time_ms_ = epoch_ms;
    cached_time_size_ = static_cast<std::size_t>(out - start);
    std::memcpy(cached_time_, start, cached_time_size_);
    return out;
}

} // namespace kelvo
