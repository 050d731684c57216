#pragma once
// The status text of a user action that needs the board while no port is open: the same words
// from every feature that has such an action.

#include <string_view>

namespace kelvo {

inline constexpr std::string_view port_not_open_text = "Serial port is not open!";

} // namespace kelvo
