#pragma once
// The echo of a tracked send. When the worker has written a tracked command to the port it
// puts a line of its own on the line sink: NUL, "SENT:" and the command's id. It marks where in
// the line stream the command went out: lines before it were printed before the board saw it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/whole_number.hpp"

namespace kelvo {

inline constexpr std::string_view send_echo_mark{"\0SENT:", 6};

// The echo line of the tracked send `id`.
inline std::string send_echo_line(std::uint64_t id) { return std::string(send_echo_mark) + std::to_string(id); }

inline bool is_send_echo(std::string_view line) { return line.starts_with(send_echo_mark); }

// The id of an echo: after the mark one optional "+" and decimal digits only, within 64 bits.
// None for any other line.
inline std::optional<std::uint64_t> send_echo_id(std::string_view line)
{
    if (!is_send_echo(line))
        return std::nullopt;
    line.remove_prefix(send_echo_mark.size());
    if (line.starts_with('+'))
        line.remove_prefix(1);
    return parse_digits<std::uint64_t>(line);
}

} // namespace kelvo
