#include "core/wifi_debug/wifi_debug_commands.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/text/white_space.hpp"
#include "core/register/hex_text.hpp"

namespace kelvo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Number of digits at the start of `text`.
std::size_t digit_run(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && is_digit(text[n]))
        ++n;
    return n;
}

// Whether `text` is a plain decimal number: sign, digits with an optional fraction (at least
// one digit in all), optional exponent. Spelled-out infinities and NaN are not numbers here.
bool is_decimal_number(std::string_view text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    const std::size_t whole = digit_run(text);
    text.remove_prefix(whole);
    std::size_t fraction = 0;
    if (!text.empty() && text[0] == '.') {
        text.remove_prefix(1);
        fraction = digit_run(text);
        text.remove_prefix(fraction);
    }
    if (whole + fraction == 0)
        return false;
    if (!text.empty() && (text[0] == 'e' || text[0] == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        const std::size_t exponent = digit_run(text);
        if (exponent == 0)
            return false;
        text.remove_prefix(exponent);
    }
    return text.empty();
}

} // namespace

std::string power_save_command(bool enable) { return enable ? "AT+WLDBG=ps 1" : "AT+WLDBG=ps 0"; }

std::string edcca_command(int row)
{
    const char* choice = row == 1 ? "1" : row == 2 ? "9" : "0";
    return std::string("AT+WLDBG=dbg edcca ") + choice;
}

OrFailure<AtCommand> dig_margin_command(std::string_view margin_text)
{
    if (trim_white_space(margin_text).empty())
        return Failure{"Please enter DIG margin in text box"};
    const auto margin = is_hex_text(margin_text);
    if (!margin || *margin > dig_margin_max)
        return Failure{"DIG margin is not valid, range is 0x00-0x3c"};
    return AtCommand{"AT+WLDBG=dbg dig_th 0x" + hex_lower(*margin)};
}

OrFailure<DbgStart> dbg_start_request(std::string_view margin_text, std::string_view interval_text)
{
    if (trim_white_space(margin_text).empty())
        return Failure{"Please enter DBG margin in text box"};
    const auto margin = is_hex_text(margin_text);
    if (!margin || *margin > dbg_margin_max)
        return Failure{"DBG margin is not valid, range is 0x00-0xff"};
    const auto interval = fa_interval_ms(interval_text);
    if (!interval)
        return Failure{"FA interval must be a number of seconds greater than 0"};
    return DbgStart{"AT+WLDBG=dbg fw_dbg 0x" + hex_lower(*margin), *interval};
}

std::optional<std::uint64_t> fa_interval_ms(std::string_view text)
{
    text = trim_white_space(text);
    if (!is_decimal_number(text))
        return std::nullopt;
    // from_chars takes no leading "+"; a "-" can only give a value that is refused below.
    if (text[0] == '+')
        text.remove_prefix(1);
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Out of range is a number beyond the double range (refused) or one so small it reads
    // as zero (not greater than 0).
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    if (!std::isfinite(seconds) || !(seconds > 0))
        return std::nullopt;
    const double ms = std::round(seconds * 1000.0);
    // 2^64 as a double; anything at or above it saturates (also an infinite product).
    constexpr double limit = 18446744073709551616.0;
    if (!(ms < limit))
        return std::numeric_limits<std::uint64_t>::max();
    return std::max<std::uint64_t>(static_cast<std::uint64_t>(ms), 1);
}

} // namespace kelvo
