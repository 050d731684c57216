#include "core/files/buffered_file.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace kelvo {

BufferedFile::BufferedFile(int fd) : fd_(fd)
{
    if (fd_ >= 0)
        buffer_ = std::make_unique<std::uint8_t[]>(buffer_size);
}

BufferedFile::~BufferedFile() { (void)close(); }

BufferedFile::BufferedFile(BufferedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)),
      records_(std::exchange(other.records_, Records::None)),
      end_byte_(other.end_byte_),
      offset_(other.offset_),
      whole_end_(other.whole_end_),
      marks_(std::move(other.marks_))
{
}

BufferedFile& BufferedFile::operator=(BufferedFile&& other) noexcept
{
    if (this != &other) {
        (void)close(); // its error dropped, as in the destructor: close() first to see it
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        used_ = std::exchange(other.used_, 0);
        records_ = std::exchange(other.records_, Records::None);
        end_byte_ = other.end_byte_;
        offset_ = other.offset_;
        whole_end_ = other.whole_end_;
        marks_ = std::move(other.marks_);
    }
    return *this;
}

bool BufferedFile::start_records()
{
    if (fd_ < 0)
        return false;
    // Written out first, so that what the file holds counts as whole records.
    if (flush())
        return false;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) // not a file that can be cut back (a pipe, a terminal)
        return false;
    offset_ = whole_end_ = static_cast<std::uint64_t>(at);
    marks_.clear();
    return true;
}

void BufferedFile::set_record_end(std::uint8_t end)
{
    if (!start_records())
        return;
    records_ = Records::EndByte;
    end_byte_ = end;
}

void BufferedFile::mark_records()
{
    if (start_records())
        records_ = Records::Marked;
}

void BufferedFile::end_record()
{
    if (records_ != Records::Marked)
        return;
    if (used_ == 0)
        whole_end_ = offset_;
    else
        marks_.push_back(offset_ + used_);
}

void BufferedFile::note_written(const std::uint8_t* data, std::size_t size)
{
    if (records_ == Records::None || size == 0)
        return;
    offset_ += size;
    if (records_ == Records::Marked) {
        for (; !marks_.empty() && marks_.front() <= offset_; marks_.pop_front())
            whole_end_ = marks_.front();
        return;
    }
    if (const void* last = ::memrchr(data, end_byte_, size))
        whole_end_ = offset_ - size + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(last) - data) + 1;
}

void BufferedFile::cut_torn_record()
{
    // What was still buffered is dropped with the error, and the marks in it.
    marks_.clear();
    if (records_ == Records::None || offset_ == whole_end_)
        return;
    // Best effort: a file that cannot be cut keeps its torn tail, the write error is
    // reported all the same.
    const auto end = static_cast<off_t>(whole_end_);
    if (::ftruncate(fd_, end) == 0 && ::lseek(fd_, end, SEEK_SET) == end)
        offset_ = whole_end_;
}

std::error_code BufferedFile::write_out(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::error_code ec(errno, std::generic_category());
            cut_torn_record();
            return ec;
        }
        if (n == 0) { // no progress and no reason: do not spin
            cut_torn_record();
            return std::make_error_code(std::errc::io_error);
        }
        note_written(data, static_cast<std::size_t>(n));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code BufferedFile::write(std::span<const std::uint8_t> bytes)
{
    if (fd_ < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (bytes.size() > buffer_size - used_) {
        if (auto ec = flush())
            return ec;
    }
    if (bytes.size() >= buffer_size) // too big to be worth copying: straight to the file
        return write_out(bytes.data(), bytes.size());
    if (!bytes.empty())
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return {};
}

std::error_code BufferedFile::write(std::string_view text)
{
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::error_code BufferedFile::flush()
{
    if (fd_ < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    const std::size_t size = std::exchange(used_, 0);
    return write_out(buffer_.get(), size);
}

std::error_code BufferedFile::close()
{
    if (fd_ < 0)
        return {};
    std::error_code ec = flush();
    // A failed close can carry a delayed write error (network file systems); EINTR does not
    // mean the data is lost, and the descriptor is gone either way.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR && !ec)
        ec = {errno, std::generic_category()};
    buffer_.reset();
    used_ = 0;
    records_ = Records::None;
    marks_.clear();
    return ec;
}

void BufferedFile::abort()
{
    if (fd_ < 0)
        return;
    ::close(std::exchange(fd_, -1));
    buffer_.reset();
    used_ = 0;
    records_ = Records::None;
    marks_.clear();
}

} // namespace kelvo
