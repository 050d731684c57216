#pragma once
// The command tree of a parsed auto script. A command list owns its commands and an If or
// Loop owns its body, so copying a list copies the whole subtree; the compiled patterns in
// the copy share their immutable engine code and stay usable after the original is gone.

#include "core/script/pattern.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvo {

// Which outcome of the last pattern wait an If tests.
enum class ScriptCondition : std::uint8_t {
    Pass = 0,
    Fail = 1,
    Timeout = 2,
};

struct ScriptCommand {
    // A line for the board's console.
    struct Send {
        std::uint64_t line; // where it stands in the file, counted from 1
        std::string text;
    };
    struct Sleep {
        std::uint64_t milliseconds;
    };
    // Length of the pattern waits of the sends that follow.
    struct Timeout {
        std::uint64_t milliseconds;
    };
    struct PassPattern {
        Pattern pattern;
    };
    struct FailPattern {
        Pattern pattern;
    };
    struct If {
        ScriptCondition condition;
        std::vector<ScriptCommand> body;
    };
    struct Loop {
        std::uint32_t count;
        std::vector<ScriptCommand> body;
    };
    struct Break {};
    struct Stop {};

    // The order of the alternatives is part of the format: index() is the command's tag.
    std::variant<Send, Sleep, Timeout, PassPattern, FailPattern, If, Loop, Break, Stop> value;
};

using ScriptCommands = std::vector<ScriptCommand>;

} // namespace kelvo
