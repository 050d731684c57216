/*
 * Moves one capture through Pending, Open and Off. open creates the numbered file once, write
 * opens it lazily and writes through the buffer, and a create or write error switches to Off and
 * returns a single Failure; after that, calls write nothing and return no failure.
 */
#include "app/worker/capture_file.hpp"

#include <utility>

#include "core/files/numbered_file.hpp"

namespace kelvo {

CaptureFile::CaptureFile(std::filesystem::path directory, std::string name, std::string_view extension,
                         LocalClock clock)
    : directory_(std::move(directory)), name_(std::move(name)), extension_(extension), clock_(std::move(clock))
{
}

std::optional<Failure> CaptureFile::open()
{
    // Later calls, including those after a failure, return nothing, so each failure is reported
    // only once.
    if (state_ != State::Pending)
        return std::nullopt;

    const std::string base = name_ + '_' + date_time_stamp(clock_());

    NumberedFile created = create_numbered_file(directory_, base, extension_);
    std::string reason;
    switch (created.status) {
    case NumberedFile::Status::Created:
        file_ = std::move(created.file);
        file_.mark_records();
        path_ = std::move(created.path);
        state_ = State::Open;
        return std::nullopt;
    case NumberedFile::Status::AllNamesTaken: reason = all_names_taken_text(base, extension_); break;
    // The text names the path that could not be created and the system's reason.
    case NumberedFile::Status::Failed: reason = created.path.string() + ": " + created.error.message(); break;
    }
    state_ = State::Off;
    return failure("BT capture off: can't create " + reason);
}

std::optional<Failure> CaptureFile::write(std::span<const std::uint8_t> bytes)
{
    if (std::optional<Failure> failed = open())
        return failed;
    // Only Off gets here: its failure was already reported, and the bytes are dropped.
    if (state_ != State::Open)
        return std::nullopt;
    if (const std::error_code error = file_.write(bytes))
        return fail(error);
    return std::nullopt;
}

std::optional<Failure> CaptureFile::flush()
{
    if (state_ != State::Open)
        return std::nullopt;
    if (const std::error_code error = file_.flush())
        return fail(error);
    return std::nullopt;
}

Failure CaptureFile::fail(const std::error_code& error)
{
    // The file was cut back to its last whole record; what was buffered is lost.
    file_.abort();
    // Off from here on, so flush and end_record also do nothing.
    state_ = State::Off;
    return Failure{"BT capture off: can't write " + path_.string() + ": " + error.message()};
}

} // namespace kelvo
