#pragma once
// The board's false-alarm counters as they appear in its debug output, e.g.
// "CCK_FA: 1234 OFDM_FA: 56".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::string_view cck_fa_key = "CCK_FA";
inline constexpr std::string_view ofdm_fa_key = "OFDM_FA";

// The first run of ASCII digits after the first exact occurrence of `key`, whatever stands
// between them: "CCK_FA=-7" gives 7, "CCK_FA(ch1) 30" gives 1. None without the key, without
// a digit after it, or when the number does not fit 64 bits.
std::optional<std::uint64_t> value_after_key(std::string_view line, std::string_view key);

// The value in decimal, or "-" when there is none.
std::string optional_number_text(std::optional<std::uint64_t> value);

} // namespace kelvo
