#pragma once
// The scope's CSV format: UTF-8, CR LF line ends, every field followed by a comma (so every
// line ends with one). A field holding a comma, a quote, CR or LF is quoted as RFC 4180 says,
// so that a pattern like "a,b" cannot shift the columns; every other field is written as is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/local_time.hpp"

namespace kelvo {

// The field as written, quoted only when it must be.
std::string csv_field(std::string_view text);

// "data_{year}_{MM}_{DD}_{hhmmss}.csv".
std::string scope_csv_file_name(const LocalTime& when);

// The header line: `first_column` ("Time", or the X pattern), then one column per pattern.
std::string scope_csv_header(std::string_view first_column, const std::vector<std::string>& patterns);

// A time row: `time_text`, then `value` in `column` and an empty field in every other column.
void append_scope_csv_time_row(std::string& out, std::string_view time_text, std::size_t columns, std::size_t column,
                               std::int64_t value);

// An X row: the X value, then per column its value or an empty field.
void append_scope_csv_x_row(std::string& out, std::int64_t x, const std::vector<std::optional<std::int64_t>>& values);

} // namespace kelvo
