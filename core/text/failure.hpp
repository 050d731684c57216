#pragma once
// What a step that may fail answers: nothing when it went well, else why it did not, in the
// words the status line shows; and what a function that gives a value answers: the value, or
// why there is none. A type of its own, so that a signature tells a failure from a text that
// may simply be missing (`std::optional<std::string>` elsewhere means that) or from a value
// that is itself a text.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kelvo {

struct Failure {
    std::string text;

    bool operator==(const Failure&) const = default;
};

// The failure with `text`, for a function that returns std::optional<Failure>.
[[nodiscard]] inline std::optional<Failure> failure(std::string text) { return Failure{std::move(text)}; }

// The value, or why there is none.
//
// Neither this alias nor std::optional can carry [[nodiscard]]: every function that answers a
// failure is marked itself, so that the compiler warns where one is dropped without a word.
template <typename Value>
using OrFailure = std::variant<Value, Failure>;

} // namespace kelvo
