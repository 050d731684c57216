#pragma once
// The one register read that waits for its reply. A new read replaces it without a word;
// it ends with the reply or, 2 s after it was sent, with the time-out text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/register/register_reply.hpp"
#include "core/register/register_type.hpp"

namespace kelvo {

struct PendingRegisterRead {
    static constexpr std::uint64_t reply_window_ms = 2000;

    RegisterType type = RegisterType::WifiMac;
    std::uint32_t address = 0;
    // On the controller's millisecond clock; the largest value when now + 2 s overflows.
    std::uint64_t deadline_ms = 0;

    static PendingRegisterRead start(RegisterType type, std::uint32_t address, std::uint64_t now_ms);

    bool expired(std::uint64_t now_ms) const { return now_ms >= deadline_ms; }
    std::optional<RegisterReply> match(std::string_view line) const
    {
        return match_register_reply(type, address, line);
    }
    // "No reply to WiFi MAC read of 0x40 within 2 s".
    std::string timeout_text() const;
};

} // namespace kelvo
