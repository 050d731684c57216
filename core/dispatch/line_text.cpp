#include "core/dispatch/line_text.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/utf8_bytes.hpp"

namespace kelvo {
namespace {

constexpr char replacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Writes to a buffer the caller made large enough.
struct RawOut {
    char* at;
    void push_back(char c) { *at++ = c; }
    void append(const char* s, std::size_t n)
    {
        std::memcpy(at, s, n);
        at += n;
    }
};

// Appends the cleaned form of already decoded UTF-8 (or ASCII) text. Every character the
// cleaning looks at is ASCII, and in UTF-8 no byte of a multi-byte character is ASCII, so
// working on bytes gives the same result as working on characters.
struct Cleaner {
    RawOut& out;
    enum { Plain, AfterEsc, InSequence } state = Plain;

    void put(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        for (;;) {
            switch (state) {
            case Plain:
                if (u == 0x1B)
                    state = AfterEsc;
                else if (u != 0x00 && u != 0x0A && u != 0x0D)
                    out.push_back(c);
                return;
            case AfterEsc:
                if (u == '[') {
                    state = InSequence;
                    return;
                }
                // ESC followed by anything else stays; the follower is looked at afresh.
                out.push_back('\x1B');
                state = Plain;
                continue;
            case InSequence:
                if (u >= 0x40 && u <= 0x7E)
                    state = Plain;
                return;
            }
        }
    }
    void finish()
    {
        if (state == AfterEsc)
            out.push_back('\x1B');
        state = Plain;
    }
};

bool needs_cleaning(unsigned char u) { return u == 0x1B || u == 0x00 || u == 0x0A || u == 0x0D; }

template <typename Sink>
void decode_into(std::span<const std::uint8_t> bytes, bool utf8, Sink&& sink_run, auto&& sink_char)
{
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII go through in one piece; only bytes >= 0x80 need decoding.
        const std::uint8_t* run = p;
        while (p < end && *p < 0x80)
            ++p;
        if (p > run)
            sink_run(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end)
            break;
        if (!utf8) {
            sink_char('?');
            ++p;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t n = utf8_sequence(p, end, &bad);
        if (n) {
            sink_run(reinterpret_cast<const char*>(p), n);
            p += n;
        } else {
            sink_run(replacement, 3);
            p += bad;
        }
    }
}

} // namespace

std::string decode_line(std::span<const std::uint8_t> bytes, bool utf8)
{
    std::string out;
    out.reserve(bytes.size());
    decode_into(
        bytes, utf8, [&](const char* s, std::size_t n) { out.append(s, n); }, [&](char c) { out.push_back(c); });
    return out;
}

const std::uint8_t* find_non_plain(const std::uint8_t* p, const std::uint8_t* end)
{
    const std::uint8_t* const begin = p;
#if defined(__SSE2__)
    // A signed compare with 0x20 flags the bytes below 0x20 and, being negative, every byte
    // from 0x80 on: one compare a block of sixteen.
    const __m128i limit = _mm_set1_epi8(0x20);
    auto flags = [&](const std::uint8_t* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, limit)));
    };
    for (; end - p >= 16; p += 16)
        if (const unsigned hits = flags(p))
            return p + std::countr_zero(hits);
    if (p < end && end - begin >= 16) {
        // The last block overlaps bytes already looked at; drop their flags.
        const auto rest = static_cast<unsigned>(end - p);
        const unsigned hits = flags(end - 16) >> (16 - rest);
        return hits ? p + std::countr_zero(hits) : end;
    }
#else
    // Eight bytes at a time: a borrow can only flag more, never less, so the test is safe.
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (((w - 0x2020202020202020ULL) | w) & 0x8080808080808080ULL)
            break;
    }
#endif
    while (p < end && *p >= 0x20 && *p < 0x80)
        ++p;
    return p;
}

std::size_t clean_line_into(std::span<const std::uint8_t> bytes, bool utf8, char* out)
{
    // Most lines are printable ASCII ended by CR LF: find the first byte that needs any work,
    // and if only line ends follow it, the line is a plain copy.
    const std::uint8_t* const begin = bytes.data();
    const std::uint8_t* const end = begin + bytes.size();
    const std::uint8_t* const p = find_non_plain(begin, end);
    const auto plain = static_cast<std::size_t>(p - begin);
    if (plain)
        std::memcpy(out, begin, plain);
    const std::uint8_t* q = p;
    while (q < end && (*q == 0x0D || *q == 0x0A))
        ++q;
    if (q == end)
        return plain;

    // The plain start passes the cleaning unchanged and leaves it in its plain state: go on
    // from the first byte that needs work.
    RawOut raw{out + plain};
    Cleaner cleaner{raw};
    decode_into(
        {p, end}, utf8,
        [&](const char* s, std::size_t n) {
            // Fast path: nothing to strip in this run and no sequence under way.
            if (cleaner.state == Cleaner::Plain) {
                std::size_t i = 0;
                while (i < n && !needs_cleaning(static_cast<unsigned char>(s[i])))
                    ++i;
                raw.append(s, i);
                s += i;
                n -= i;
            }
            for (std::size_t i = 0; i < n; ++i)
                cleaner.put(s[i]);
        },
        [&](char c) { cleaner.put(c); });
    cleaner.finish();
    return static_cast<std::size_t>(raw.at - out);
}

} // namespace kelvo
