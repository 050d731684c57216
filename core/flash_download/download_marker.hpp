#pragma once
// Watches the board's lines for the announcement that a flash download starts, so the port
// can be released for the download tool. The words may be split across lines and reads.

#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::string_view flash_download_marker = "flash download start";

class DownloadMarker {
public:
    // Adds one line's text (without its prefix); true when the marker has now been seen, in
    // which case the tail starts afresh. ASCII case is ignored.
    bool push_line(std::string_view text);
    void clear() { tail_.clear(); }
    const std::string& tail() const { return tail_; }

private:
    // One byte short of the marker: the most that can be the start of a marker still to come.
    static constexpr std::size_t max_tail = flash_download_marker.size() - 1;
    std::string tail_;
};

} // namespace kelvo
