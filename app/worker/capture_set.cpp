#include "app/worker/capture_set.hpp"

#include <utility>

namespace kelvo {

CaptureSet::CaptureSet(std::filesystem::path directory, LocalClock clock)
    : directory_(std::move(directory)), clock_(std::move(clock))
{
}

void CaptureSet::handle_chunk(std::string_view name, ChannelKind kind, std::span<const std::uint8_t> bytes)
{
    switch (kind) {
    case ChannelKind::RecordCapture:
        // One record capture whatever the channel: its file keeps the name of the channel
        // that opened it.
        if (!record_)
            record_ = std::make_unique<RecordCapture>(directory_, std::string(name), clock_);
        tell(record_->feed(bytes));
        return;
    case ChannelKind::FramedCapture: {
        auto it = framed_.find(name);
        if (it == framed_.end())
            it = framed_.try_emplace(std::string(name), directory_, std::string(name), clock_).first;
        tell(it->second.feed(bytes));
        return;
    }
    case ChannelKind::Dropped:
    case ChannelKind::Text: return;
    }
}

std::vector<std::string> CaptureSet::take_infos() { return std::exchange(infos_, {}); }

void CaptureSet::tell(std::optional<Failure> failed)
{
    if (failed)
        infos_.push_back(std::move(failed->text));
}

void CaptureSet::flush()
{
    if (record_)
        tell(record_->flush());
    for (auto& [name, capture] : framed_)
        tell(capture.flush());
}

void CaptureSet::close_captures()
{
    // The last bytes go out here, where a failure still gets its text; each file then closes
    // as it is destroyed.
    flush();
    record_.reset();
    framed_.clear();
}

} // namespace kelvo
