#pragma once
// Builds the board's upstream byte stream: channel 0 as plain bytes, every other channel in
// short frames behind the escape byte 0xFF. Header-only, so that benchmarks, which link the
// core alone, can build streams without a pseudo-terminal.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::uint8_t frame_escape = 0xFF;
inline constexpr std::size_t frame_max_payload = 8;

// The control byte announcing `payload_length` (1..8) bytes on `channel` (0..7): bits 7..5 the
// channel, bits 4..2 the length minus one, bit 1 zero, bit 0 the exclusive or of bits 7..2.
constexpr std::uint8_t frame_control_byte(std::uint8_t channel, std::size_t payload_length)
{
    if (channel > 7 || payload_length < 1 || payload_length > frame_max_payload) {
        throw std::invalid_argument("frame_control_byte: channel 0..7 and length 1..8");
    }
    const auto high = static_cast<unsigned>((channel << 5) | ((payload_length - 1) << 2));
    unsigned parity = 0;
    for (unsigned bit = 2; bit < 8; ++bit) {
        parity ^= (high >> bit) & 1U;
    }
    return static_cast<std::uint8_t>(high | parity);
}

// `bytes` on `channel` as consecutive frames of at most `max_payload` (1..8) bytes each; an
// empty input gives an empty stream. A 0xFF inside a payload is data and needs no escape.
inline std::string encode_frames(std::uint8_t channel, std::string_view bytes,
                                 std::size_t max_payload = frame_max_payload)
{
    if (max_payload < 1 || max_payload > frame_max_payload) {
        throw std::invalid_argument("encode_frames: max_payload must be 1..8");
    }
    std::string out;
    out.reserve(bytes.size() + 2 * ((bytes.size() + max_payload - 1) / max_payload));
    for (std::size_t at = 0; at < bytes.size(); at += max_payload) {
        const std::string_view piece = bytes.substr(at, max_payload);
        out.push_back(static_cast<char>(frame_escape));
        out.push_back(static_cast<char>(frame_control_byte(channel, piece.size())));
        out.append(piece);
    }
    return out;
}

// `bytes` as unframed channel-0 data. A 0xFF outside a frame would take the next byte as a
// control byte, so it is doubled: 0xFF 0xFF is not a valid frame start and reads back as a
// single data byte 0xFF.
inline std::string encode_plain(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        out.push_back(byte);
        if (static_cast<std::uint8_t>(byte) == frame_escape) {
            out.push_back(byte);
        }
    }
    return out;
}

} // namespace kelvo
