#pragma once
// What travels between the UI thread and the serial worker: commands one way; events, decoded
// lines, time-stamped lines and log rows the other.

#include <cstdint>
#include <filesystem>
#include <string>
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

// A line with the time of its read batch, in whole milliseconds since 1970 (UTC).
struct TimedLine {
    double time_ms = 0;
    std::string text;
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
    Sender<TimedLine> sink;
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
