/*
 * Builds the scope's CSV text: a header with a quoted field where needed, time rows with one value
 * among empty columns, and X rows with one optional value per column.
 */
#include "core/scope/scope_csv.hpp"

#include <charconv>

namespace kelvo {
namespace {

void append_number(std::string& out, std::int64_t value)
{
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    (void)ec; // 24 characters hold every 64-bit value
    out.append(text, end);
}

} // namespace

std::string csv_field(std::string_view text)
{
    // With nothing to quote, the text is returned as it is.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        // A quote inside is doubled, so a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string scope_csv_file_name(const LocalTime& when) { return "data_" + date_time_stamp(when) + ".csv"; }

std::string scope_csv_header(std::string_view first_column, const std::vector<std::string>& patterns)
{
    std::string line = csv_field(first_column) + ',';
    for (const std::string& p : patterns)
        line += csv_field(p) + ',';
    line += "\r\n";
    return line;
}

void append_scope_csv_time_row(std::string& out, std::string_view time_text, std::size_t columns, std::size_t column,
                               std::int64_t value)
{
    // Whole runs of commas rather than one character at a time: this runs for every sample.
    out += time_text;
    // A column past the last gives the time and only empty fields: columns + 1 commas.
    if (column >= columns) {
        out.append(columns + 1, ',');
    } else {
        // With 3 columns, column 1 and value 5, this gives T,,5,, which is the time, an empty
        // column 0, the 5, an empty column 2 and the closing comma.
        out.append(column + 1, ',');
        append_number(out, value);
        out.append(columns - column, ',');
    }
    out += "\r\n";
}

void append_scope_csv_x_row(std::string& out, std::int64_t x, const std::vector<std::optional<std::int64_t>>& values)
{
    append_number(out, x);
    out += ',';
    for (const auto& v : values) {
        if (v)
            append_number(out, *v);
        out += ',';
    }
    out += "\r\n";
}

} // namespace kelvo
