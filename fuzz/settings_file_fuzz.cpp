// Arbitrary bytes as a settings file: the reader must give a record or nothing, never crash,
// and whatever it read must be written back as a file that reads as the same record.

#include "core/settings/settings_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = kelvo::parse_settings(text);
    if (!settings)
        return 0;
    const std::string written = kelvo::format_settings(*settings);
    const auto again = kelvo::parse_settings(written);
    if (!again || *again != *settings || kelvo::format_settings(*again) != written)
        std::abort();
    return 0;
}
