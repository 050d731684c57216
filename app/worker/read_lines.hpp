#pragma once
// The lines of a read as they leave the serial worker.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

// One line of board output as the controller sees it: the prefix ("[Core0] ") followed by the
// text. A tracked send is echoed on channel 0 (send_echo_line).
struct DecodedLine {
    std::uint8_t channel = 0;
    std::string text;
};

// The lines of one read batch as the worker hands them over: read-only once sent, and shared
// by every consumer. The line sink, the time-stamped sink and the row buffer take the same
// object, so a read costs a few allocations however many lines it brings, and its text is
// copied once, in one piece, on the way from the demultiplexer to them.
class ReadLines {
public:
    // `time_ms`: the read's time in whole milliseconds since 1970 (UTC); `time_text` its
    // "hh:mm:ss.mmm", or empty while time-stamping is off.
    ReadLines(double time_ms, std::string time_text) : time_ms_(time_ms), time_text_(std::move(time_text)) {}

    void reserve(std::size_t lines, std::size_t text_bytes)
    {
        lines_.reserve(lines);
        texts_.reserve(text_bytes);
    }
    // `prefix` must outlive the object (the prefixes are constant table texts).
    void add(std::string_view prefix, std::string_view text, std::uint8_t channel)
    {
        lines_.push_back(Line{prefix, texts_.size(), text.size(), channel});
        texts_.append(text);
    }

    std::size_t size() const { return lines_.size(); }
    std::string_view prefix(std::size_t i) const { return lines_[i].prefix; }
    std::string_view text(std::size_t i) const
    {
        return std::string_view(texts_).substr(lines_[i].offset, lines_[i].size);
    }
    std::uint8_t channel(std::size_t i) const { return lines_[i].channel; }
    // The prefix followed by the text, as the controller and the scope read a line.
    std::string prefixed(std::size_t i) const { return std::string(prefix(i)).append(text(i)); }
    DecodedLine decoded(std::size_t i) const { return DecodedLine{channel(i), prefixed(i)}; }
    double time_ms() const { return time_ms_; }
    const std::string& time_text() const { return time_text_; }

private:
    struct Line {
        std::string_view prefix;
        std::size_t offset;
        std::size_t size;
        std::uint8_t channel;
    };
    std::vector<Line> lines_;
    std::string texts_;
    double time_ms_;
    std::string time_text_;
};

using SharedLines = std::shared_ptr<const ReadLines>;

// A batch of one line, as a tracked send's echo or a test carries it.
inline SharedLines single_line(std::uint8_t channel, std::string_view text, double time_ms = 0)
{
    auto read = std::make_shared<ReadLines>(time_ms, std::string());
    read->add({}, text, channel);
    return read;
}

} // namespace kelvo
