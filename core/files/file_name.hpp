#pragma once
// Turning free text (a port name) into something safe to put inside a file name.

#include <string>
#include <string_view>

namespace kelvo {

// Every character with the Unicode Alphabetic or Numeric property, and "-", stays; every
// other character becomes one "_" (one per Unicode scalar value; each byte of invalid UTF-8
// counts as one character). "/dev/ttyUSB0" gives "_dev_ttyUSB0"; "é" and "٣" stay.
std::string sanitize_file_component(std::string_view utf8);

} // namespace kelvo
