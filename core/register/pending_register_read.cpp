/*
 * Builds a pending read whose deadline is two seconds ahead through deadline_after, and its
 * time-out message.
 */
#include "core/register/pending_register_read.hpp"

#include "core/register/hex_text.hpp"
#include "core/timing/deadline.hpp"

namespace kelvo {

PendingRegisterRead PendingRegisterRead::start(RegisterType type, std::uint32_t address, std::uint64_t now_ms)
{
    return {type, address, deadline_after(now_ms, reply_window_ms)};
}

std::string PendingRegisterRead::timeout_text() const
{
    // The address is unpadded lower-case hex, as in 0x40.
    return "No reply to " + std::string(register_type_name(type)) + " read of 0x" + hex_lower(address) + " within 2 s";
}

} // namespace kelvo
