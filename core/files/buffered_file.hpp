#pragma once
// An output file behind a fixed write buffer, over a plain file descriptor so that every
// failed write (a full disk above all) is seen and reported rather than lost in a stream's
// error flag.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>

namespace kelvo {

class BufferedFile {
public:
    static constexpr std::size_t buffer_size = 8192;

    BufferedFile() = default;
    // Takes ownership of an open descriptor (negative: not open).
    explicit BufferedFile(int fd);
    ~BufferedFile(); // flushes and closes; errors are dropped here, call close() to see them

    BufferedFile(BufferedFile&& other) noexcept;
    BufferedFile& operator=(BufferedFile&& other) noexcept;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    bool is_open() const { return fd_ >= 0; }

    // Makes the file a sequence of records, each ended by `end`: after a failed write the
    // file is cut back to just after the last `end` byte that reached it, so a record torn
    // by a full disk does not stay behind, and writing goes on from there. What the file
    // holds already counts as whole records.
    void set_record_end(std::uint8_t end);

    // The same for records whose end no byte tells: each ends where end_record() is called.
    void mark_records();
    void end_record();

    // Appends through the buffer, writing it out when it fills up. On an error the bytes
    // that could not be written (buffered or new) are dropped, so the file stays usable.
    [[nodiscard]] std::error_code write(std::span<const std::uint8_t> bytes);
    [[nodiscard]] std::error_code write(std::string_view text);

    // For a writer that puts its text together in place, saving a copy and a call per piece:
    // the free end of the buffer when `size` bytes fit there, else null (not open, or the
    // buffer too full: write() makes room). commit() then appends the first `size` bytes put
    // there, as write() would have.
    char* room(std::size_t size)
    {
        return fd_ >= 0 && size <= buffer_size - used_ ? reinterpret_cast<char*>(buffer_.get() + used_) : nullptr;
    }
    void commit(std::size_t size) { used_ += size; }

    // Writes out what is buffered. On an error the buffered bytes are dropped.
    [[nodiscard]] std::error_code flush();

    // Flushes and closes; the first error of the two is returned. Not open afterwards.
    [[nodiscard]] std::error_code close();

    // Closes without writing out the buffer (after a write error).
    void abort();

private:
    [[nodiscard]] std::error_code write_out(const std::uint8_t* data, std::size_t size);
    void note_written(const std::uint8_t* data, std::size_t size);
    void cut_torn_record();

    int fd_ = -1;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;

    enum class Records { None, EndByte, Marked };
    bool start_records();

    // With records: the file offset after the last byte written, and just after the last
    // record end written; with marks, the ends of records whose bytes are still buffered.
    Records records_ = Records::None;
    std::uint8_t end_byte_ = 0;
    std::uint64_t offset_ = 0;
    std::uint64_t whole_end_ = 0;
    std::deque<std::uint64_t> marks_;
};

} // namespace kelvo
