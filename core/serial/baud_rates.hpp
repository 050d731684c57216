#pragma once
// The baud rates the port's rate list offers, in the order shown, and the rate a new user
// starts with. The starting rate is one of the list, so the list opens on it.

#include <array>
#include <cstddef>
#include <string_view>

namespace kelvo {

inline constexpr std::array<std::string_view, 35> baud_rate_choices{
    "110",     "300",     "600",     "1200",    "2400",    "4800",    "9600",    "14400",   "19200",
    "28800",   "38400",   "57600",   "76800",   "115200",  "128000",  "153600",  "230400",  "380400",
    "460800",  "500000",  "921600",  "1000000", "1382400", "1444400", "1500000", "1843200", "2000000",
    "2100000", "2764800", "3000000", "3250000", "3692300", "3750000", "4000000", "6000000"};

inline constexpr std::string_view default_baud_text = "1500000";

// Where `text` stands in baud_rate_choices, or -1 when it is not listed.
constexpr int baud_rate_index(std::string_view text)
{
    for (std::size_t i = 0; i < baud_rate_choices.size(); ++i)
        if (baud_rate_choices[i] == text)
            return static_cast<int>(i);
    return -1;
}

inline constexpr int default_baud_index = baud_rate_index(default_baud_text);
static_assert(default_baud_index >= 0, "the starting rate must be one of the listed rates");

} // namespace kelvo
