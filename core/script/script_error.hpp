#pragma once
// Why a script was refused, and on which line.

#include <cstdint>
#include <string>

namespace kelvo {

struct [[nodiscard]] ScriptError {
    std::string message;
    std::uint64_t line = 0; // counted from 1

    // "line {}: {}", the form shown to the user.
    std::string display() const;
};

} // namespace kelvo
