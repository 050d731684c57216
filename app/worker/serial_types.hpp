#pragma once
// What travels between the UI thread and the serial worker: commands one way; events and the
// lines of each read the other.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/worker/channel.hpp"
#include "app/worker/read_lines.hpp"
#include "app/worker/row_buffer.hpp"
#include "core/serial/port_settings.hpp"

namespace kelvo {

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
    Sender<SharedLines> sink;
};
struct SetTimedSink {
    Sender<SharedLines> sink;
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

// What the worker tells the window. The status line keeps every failure among them that
// arrives in one tick, so each says whether its text tells of one.
namespace event {
// The port's state and its text; `failure` when the port could not be opened or was closed on
// an error.
struct Status {
    std::string text;
    bool connected = false;
    bool failure = false;
};
struct Reconnecting {
    bool on = false;
};
// Always a failure: a capture that stopped, a line not sent, the reason a port was lost.
struct Info {
    std::string text;
};
// The serial log ended or could not start; always a failure.
struct LogStopped {
    std::string text;
};
} // namespace event

using SerialEvent = std::variant<event::Status, event::Reconnecting, event::Info, event::LogStopped>;

} // namespace kelvo
