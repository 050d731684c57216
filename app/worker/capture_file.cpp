#include "app/worker/capture_file.hpp"

#include <cstdio>
#include <utility>

#include "core/files/numbered_file.hpp"

namespace kelvo {

CaptureFile::CaptureFile(std::filesystem::path directory, std::string name, std::string_view extension,
                         LocalClock clock)
    : directory_(std::move(directory)), name_(std::move(name)), extension_(extension), clock_(std::move(clock))
{
}

bool CaptureFile::open(std::vector<std::string>& infos)
{
    switch (state_) {
    case State::Open: return true;
    case State::Off: return false;
    case State::Pending: break;
    }

    const LocalTime t = clock_();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "_%d_%02d_%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string base = name_ + stamp;

    NumberedFile created = create_numbered_file(directory_, base, extension_);
    switch (created.status) {
    case NumberedFile::Status::Created:
        file_ = std::move(created.file);
        file_.mark_records();
        path_ = std::move(created.path);
        state_ = State::Open;
        return true;
    case NumberedFile::Status::AllNamesTaken:
        infos.push_back("BT capture off: can't create " + all_names_taken_text(base, extension_));
        break;
    case NumberedFile::Status::Failed:
        infos.push_back("BT capture off: can't create " + created.path.string() + ": " + created.error.message());
        break;
    }
    state_ = State::Off;
    return false;
}

bool CaptureFile::write(std::span<const std::uint8_t> bytes, std::vector<std::string>& infos)
{
    if (!open(infos))
        return false;
    if (const std::error_code error = file_.write(bytes)) {
        fail(error, infos);
        return false;
    }
    return true;
}

void CaptureFile::flush(std::vector<std::string>& infos)
{
    if (state_ != State::Open)
        return;
    if (const std::error_code error = file_.flush())
        fail(error, infos);
}

void CaptureFile::fail(const std::error_code& error, std::vector<std::string>& infos)
{
    // The file was cut back to its last whole record; what was buffered is lost.
    file_.abort();
    state_ = State::Off;
    infos.push_back("BT capture off: can't write " + path_.string() + ": " + error.message());
}

} // namespace kelvo
