/*
 * Runs a byte-at-a-time state machine over each chunk, keeping every byte in collected_ until
 * either a full record is recognised or a byte breaks the two-byte sync. A finished record goes to
 * the file behind a time header through write_record; bytes that broke the sync go in unchanged
 * through write_raw. Either way reset() puts the parser back at state 0, so the next byte starts a
 * fresh search for sync.
 */
#include "app/worker/record_capture.hpp"

#include <utility>

namespace kelvo {
namespace {

constexpr std::uint8_t sync_byte = 0xA5;
constexpr unsigned header_length = 11; // two sync bytes, the header byte, eight more

} // namespace

CaptureTimeHeader make_capture_time_header(const LocalTime& t)
{
    // The year is split high byte first; 2026 (0x07EA) gives 0x07, 0xEA. Only the low byte of the
    // millisecond survives: 500 gives 0xF4.
    const auto year = static_cast<unsigned>(t.year);
    return {static_cast<std::uint8_t>((year >> 8) & 0xFF),
            static_cast<std::uint8_t>(year & 0xFF),
            static_cast<std::uint8_t>(t.month),
            static_cast<std::uint8_t>(t.day),
            static_cast<std::uint8_t>(t.hour),
            static_cast<std::uint8_t>(t.minute),
            static_cast<std::uint8_t>(t.second),
            static_cast<std::uint8_t>(t.millisecond & 0xFF),
            0};
}

RecordCapture::RecordCapture(std::filesystem::path directory, std::string name, LocalClock clock)
    : file_(std::move(directory), std::move(name), "log", std::move(clock))
{
}

void RecordCapture::reset()
{
    collected_.clear();
    state_ = 0;
    count_ = 0;
    has_payload_ = false;
    words_ = 0;
}

std::optional<Failure> RecordCapture::write_raw()
{
    std::optional<Failure> failed = file_.write(collected_);
    if (!failed)
        file_.end_record();
    // Resets even on failure, so the bytes of a record that could not be written are dropped, not
    // retried.
    reset();
    return failed;
}

std::optional<Failure> RecordCapture::write_record()
{
    const CaptureTimeHeader header = make_capture_time_header(file_.now());
    std::optional<Failure> failed = file_.write(header);
    if (!failed)
        failed = file_.write(collected_);
    if (!failed)
        file_.end_record();
    reset();
    return failed;
}

std::optional<Failure> RecordCapture::feed(std::span<const std::uint8_t> bytes)
{
    std::optional<Failure> failed;
    for (const std::uint8_t b : bytes) {
        // The byte is kept before it is judged, so a sync mismatch writes the bytes that broke the
        // sync with it; A5 then 41 goes out raw as A5 41.
        collected_.push_back(b);
        switch (state_) {
        case 0:
        case 1:
            if (b != sync_byte) {
                failed = write_raw();
                break;
            }
            ++count_;
            ++state_;
            break;
        case 2:
            // The header byte is the third byte of the record, hence 3 rather than an increment.
            count_ = 3;
            has_payload_ = (b & 0x08) != 0;
            state_ = 3;
            break;
        case 3:
            // From count 3, eight more bytes bring count_ to 11, so the header is complete on its
            // eighth byte after the header byte.
            if (++count_ < header_length)
                break;
            if (!has_payload_) {
                failed = write_record();
                break;
            }
            count_ = 0;
            state_ = 4;
            break;
        case 4:
            // A word count of 0 ends the record right at the count byte.
            if (b == 0) {
                failed = write_record();
                break;
            }
            words_ = b;
            state_ = 5;
            break;
        default:
            // count_ was reset to 0 at the end of the header, so it now counts payload bytes only;
            // with words_ = 2 the record ends on the 8th payload byte.
            if (++count_ == 4 * words_)
                failed = write_record();
            break;
        }
        if (failed)
            return failed;
    }
    return std::nullopt;
}

} // namespace kelvo
