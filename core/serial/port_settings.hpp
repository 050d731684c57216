#pragma once
// What the OPEN action asks of the port: the payload of the worker's open command and the
// target it reconnects to after the port was lost.

#include <cstdint>
#include <string>

namespace kelvo {

struct PortSettings {
    std::string port_name;            // device path as listed, e.g. "/dev/ttyUSB0"
    std::uint32_t baud = 0;           // bits per second
    std::uint8_t stop_bits_index = 0; // 0: one stop bit, 2: two; 1 (one and a half) is refused
    std::uint8_t data_bits_index = 3; // 0..3 for 5..8 data bits
    std::uint8_t parity_index = 0;    // 0 none, 1 odd, 2 even; 3 and 4 (mark, space) are refused
};

} // namespace kelvo
