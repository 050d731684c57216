#include "core/register/pending_register_read.hpp"

#include <limits>

#include "core/register/hex_text.hpp"

namespace kelvo {

PendingRegisterRead PendingRegisterRead::start(RegisterType type, std::uint32_t address, std::uint64_t now_ms)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t deadline = now_ms > max - reply_window_ms ? max : now_ms + reply_window_ms;
    return {type, address, deadline};
}

std::string PendingRegisterRead::timeout_text() const
{
    return "No reply to " + std::string(register_type_name(type)) + " read of 0x" + hex_lower(address) +
           " within 2 s";
}

} // namespace kelvo
