#pragma once
// A controller context without a controller, for driving one feature alone: the worker is the
// list of commands sent, the clock stands still until the test moves it, settings saves are
// counted, files stay in a private directory, and the send gate and the selected port are a
// real PortFeature's over the ports the test lists.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <cxxabi.h>

#include "app/feature/controller_feature.hpp"
#include "app/port/port_feature.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {

// Settings file, log directory and the program's own directory (where the example script is
// looked for) all inside `dir`, so that a test never touches the user's files.
inline ControllerEnvironment environment_in(const std::filesystem::path& dir)
{
    ControllerEnvironment env;
    env.settings_file = dir / "Setting.json";
    env.log_dir = dir / "log";
    env.exe_dir = dir;
    return env;
}

// The ports `names`, each labelled "{name}: Serial Port", as the system lists them.
inline std::vector<PortEntry> port_entries(const std::vector<std::string>& names)
{
    std::vector<PortEntry> ports;
    for (const std::string& name : names)
        ports.push_back({name, name + ": Serial Port"});
    return ports;
}

// A command as one line of text, so that tests compare what was sent as texts:
// "Open /dev/ttyUSB0 115200 data 3 parity 0 stop 0", "SendRaw 03", "SetUtf8 off", ...; a new
// command gets its line here.
inline std::string command_text(const SerialCommand& command)
{
    const auto on_off = [](bool on) { return std::string(on ? "on" : "off"); };
    return std::visit(
        [&](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, command::Open>) {
                return "Open " + c.settings.port_name + " " + std::to_string(c.settings.baud) + " data " +
                       std::to_string(c.settings.data_bits_index) + " parity " +
                       std::to_string(c.settings.parity_index) + " stop " + std::to_string(c.settings.stop_bits_index);
            } else if constexpr (std::is_same_v<T, command::Close>) {
                return "Close";
            } else if constexpr (std::is_same_v<T, command::SetChip>) {
                return "SetChip " + std::to_string(c.chip);
            } else if constexpr (std::is_same_v<T, command::SetUtf8>) {
                return "SetUtf8 " + on_off(c.on);
            } else if constexpr (std::is_same_v<T, command::SetTimestamp>) {
                return "SetTimestamp " + on_off(c.on);
            } else if constexpr (std::is_same_v<T, command::SendLine>) {
                return "SendLine " + c.text;
            } else if constexpr (std::is_same_v<T, command::SendTracked>) {
                return "SendTracked " + std::to_string(c.id) + " " + c.text;
            } else if constexpr (std::is_same_v<T, command::SendRaw>) {
                std::string text = "SendRaw";
                for (const std::uint8_t byte : c.bytes) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, " %02X", byte);
                    text += hex;
                }
                return text;
            } else if constexpr (std::is_same_v<T, command::SetCloseOnDownload>) {
                return "SetCloseOnDownload " + on_off(c.on);
            } else if constexpr (std::is_same_v<T, command::SetLineSink>) {
                return "SetLineSink";
            } else if constexpr (std::is_same_v<T, command::SetTimedSink>) {
                return "SetTimedSink";
            } else if constexpr (std::is_same_v<T, command::BeginLog>) {
                return "BeginLog " + c.path.string() + " " + c.port_name + " " + std::to_string(c.limit_kib);
            } else if constexpr (std::is_same_v<T, command::EndLog>) {
                return "EndLog";
            } else if constexpr (std::is_same_v<T, command::Shutdown>) {
                return "Shutdown";
            } else {
                // A command added to SerialCommand but not here yet: its type, so that a test
                // comparing texts says which one it got.
                int status = 0;
                char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
                std::string text = "unknown command " + std::string(status == 0 ? name : typeid(T).name());
                std::free(name);
                return text;
            }
        },
        command);
}

class FakeContext {
public:
    FakeContext()
    {
        env.list_ports = [this] { return port_entries(ports_present); };
    }

    // The commands of one kind, in the order sent.
    template <typename Command>
    std::vector<Command> sent() const
    {
        std::vector<Command> out;
        for (const SerialCommand& c : commands)
            if (const auto* command = std::get_if<Command>(&c))
                out.push_back(*command);
        return out;
    }
    // Every command sent, as command_text gives it.
    std::vector<std::string> sent_texts() const
    {
        std::vector<std::string> texts;
        for (const SerialCommand& c : commands)
            texts.push_back(command_text(c));
        return texts;
    }
    std::vector<std::string> sent_lines() const
    {
        std::vector<std::string> lines;
        for (const command::SendLine& line : sent<command::SendLine>())
            lines.push_back(line.text);
        return lines;
    }

    TempDir dir;
    // What the system lists as ports at the moment.
    std::vector<std::string> ports_present;
    AppState state;
    FakeDesktop desktop;
    ControllerEnvironment env = environment_in(dir.path());
    std::vector<SerialCommand> commands;
    ChipId chip = 4;
    std::uint64_t now = 1000;
    int saves = 0;
    ControllerContext context{
        state,
        desktop,
        env,
        [this](SerialCommand c) { commands.push_back(std::move(c)); },
        [this] { return ports.send_gate(); },
        [this] { return chip; },
        [this] { return now; },
        [this] { return ports.selected_port_name(); },
        [this] { ++saves; },
        [this](const std::string& name, const std::vector<PortEntry>& listing) { ports.select_port(name, listing); },
        [this](const QString& text) { ports.show_baud(text); }};
    // Its port list is empty until the test shows the ports.
    PortFeature ports{context};
};

} // namespace kelvo
