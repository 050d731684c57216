/*
 * Lower-cases each line's ASCII letters into a rolling tail and searches it for the marker; the
 * tail keeps at most one byte less than the marker, so words split over lines still match.
 */
#include "core/flash_download/download_marker.hpp"

#include "core/text/utf8_bytes.hpp"

namespace kelvo {

bool DownloadMarker::push_line(std::string_view text)
{
    for (char c : text)
        tail_.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (tail_.find(flash_download_marker) != std::string::npos) {
        tail_.clear();
        return true;
    }
    if (tail_.size() > max_tail) {
        std::size_t cut = tail_.size() - max_tail;
        // Never keep half a UTF-8 character at the front.
        while (cut < tail_.size() && is_utf8_continuation(tail_[cut]))
            ++cut;
        tail_.erase(0, cut);
    }
    return false;
}

} // namespace kelvo
