#include "core/scope/scope_csv_writer.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#include <fcntl.h>

#include "core/scope/scope_clock.hpp"
#include "core/scope/scope_csv.hpp"

namespace kelvo {

std::optional<std::string> ScopeCsvWriter::open(const std::filesystem::path& path, std::string_view header_line,
                                                std::size_t columns)
{
    close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::error_code(errno, std::generic_category()).message();
    BufferedFile file(fd);
    std::error_code ec = file.write(header_line);
    if (!ec)
        ec = file.flush();
    if (ec) {
        file.abort();
        return ec.message();
    }
    file_ = std::move(file);
    columns_ = columns;
    rows_since_flush_ = 0;
    pending_.reset();
    return std::nullopt;
}

void ScopeCsvWriter::record(const ScopeSample& sample, bool x_axis)
{
    if (!file_.is_open() || sample.series >= columns_)
        return;
    if (!x_axis) {
        line_.clear();
        append_time(line_, sample.time_ms); // straight into the line, so no time text is copied
        append_scope_csv_time_row(line_, {}, columns_, sample.series, sample.value);
        write_line();
        return;
    }
    if (pending_ && pending_->x != sample.x)
        write_pending_row();
    if (!pending_)
        pending_ = PendingRow{sample.x, std::vector<std::optional<std::int64_t>>(columns_)};
    pending_->values[sample.series] = sample.value;
}

void ScopeCsvWriter::write_pending_row()
{
    if (!pending_)
        return;
    const PendingRow row = std::move(*pending_);
    pending_.reset();
    if (!file_.is_open())
        return;
    line_.clear();
    append_scope_csv_x_row(line_, row.x, row.values);
    write_line();
}

void ScopeCsvWriter::close()
{
    write_pending_row();
    if (file_.is_open())
        (void)file_.close();
    columns_ = 0;
    rows_since_flush_ = 0;
}

void ScopeCsvWriter::write_line()
{
    (void)file_.write(line_);
    if (++rows_since_flush_ >= rows_per_flush) {
        (void)file_.flush();
        rows_since_flush_ = 0;
    }
}

void ScopeCsvWriter::append_time(std::string& out, double epoch_ms)
{
    if (!std::isfinite(epoch_ms))
        return;
    // The hours, minutes and seconds only change with the whole second: the local clock is
    // asked once per second, not once per row.
    const double second = std::floor(epoch_ms / 1000.0);
    if (cached_second_ != second) {
        cached_clock_.clear();
        if (const auto t = local_clock_of_day(second * 1000.0)) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d:", t->hour, t->minute, t->second);
            cached_clock_ = text;
        }
        cached_second_ = second;
    }
    if (cached_clock_.empty())
        return;
    int millis = static_cast<int>(std::floor(epoch_ms - second * 1000.0));
    millis = millis < 0 ? 0 : (millis > 999 ? 999 : millis);
    const char digits[3] = {static_cast<char>('0' + millis / 100), static_cast<char>('0' + millis / 10 % 10),
                            static_cast<char>('0' + millis % 10)};
    out += cached_clock_;
    out.append(digits, 3);
}

} // namespace kelvo
