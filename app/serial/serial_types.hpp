#pragma once
// What travels between the UI thread and the serial worker: commands one way; events, decoded
// lines, time-stamped lines and log rows the other.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/serial/channel.hpp"
#include "app/serial/row_buffer.hpp"
#include "core/serial/port_settings.hpp"

namespace kelvo {

// One line of board output as the controller sees it: the prefix ("[Core0] ") followed by the
// text. A tracked send is echoed on channel 0 as "\0SENT:<id>".
struct DecodedLine {
    std::uint8_t channel = 0;
    std::string text;
};

// The lines of one read batch, each its prefix followed by its text, with the batch's time in
// whole milliseconds since 1970 (UTC). The texts share one block, so the scope's stream costs
// two allocations a read rather than one a line, and is read back from contiguous memory.
class TimedLines {
public:
    TimedLines() = default;
    explicit TimedLines(double time) : time_ms(time) {}
    // One line, as a test or a single reply carries it.
    TimedLines(double time, std::string_view line) : time_ms(time) { add({}, line); }

    void add(std::string_view prefix, std::string_view text)
    {
        texts_.append(prefix).append(text);
        ends_.push_back(texts_.size());
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view line(std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(texts_).substr(start, ends_[i] - start);
    }

    double time_ms = 0;

private:
    std::string texts_;
    std::vector<std::size_t> ends_;
};

namespace command {
struct Open {
    PortSettings settings;
};
struct Close {};
struct SetChip {
    std::uint8_t chip = 0;
};
struct SetUtf8 {
    bool on = true;
};
struct SetTimestamp {
    bool on = true;
};
struct SendLine {
    std::string text;
};
struct SendTracked {
    std::string text;
    std::uint64_t id = 0;
};
struct SendRaw {
    std::vector<std::uint8_t> bytes;
};
struct SetCloseOnDownload {
    bool on = false;
};
struct SetLineSink {
    Sender<DecodedLine> sink;
};
struct SetTimedSink {
    Sender<TimedLines> sink;
};
struct BeginLog {
    std::filesystem::path path;
    std::string port_name;
    std::uint64_t limit_kib = 0; // 0: no limit
};
struct EndLog {};
struct Shutdown {};
} // namespace command

using SerialCommand =
    std::variant<command::Open, command::Close, command::SetChip, command::SetUtf8, command::SetTimestamp,
                 command::SendLine, command::SendTracked, command::SendRaw, command::SetCloseOnDownload,
                 command::SetLineSink, command::SetTimedSink, command::BeginLog, command::EndLog, command::Shutdown>;

namespace event {
struct Status {
    std::string text;
    bool connected = false;
};
struct Reconnecting {
    bool on = false;
};
struct Info {
    std::string text;
};
struct LogStopped {
    std::string text;
};
} // namespace event

using SerialEvent = std::variant<event::Status, event::Reconnecting, event::Info, event::LogStopped>;

} // namespace kelvo
