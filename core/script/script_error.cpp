#include "core/script/script_error.hpp"

namespace kelvo {

std::string ScriptError::display() const { return "line " + std::to_string(line) + ": " + message; }

} // namespace kelvo
