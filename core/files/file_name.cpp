#include "core/files/file_name.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace kelvo {
namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Matches exactly one character at the start offset; group 1 is set when the character is
// kept. The Unicode tables come from PCRE2, so they follow the library's Unicode version.
// PCRE2_MATCH_INVALID_UTF lets the engine run over any bytes; invalid ones never match.
const pcre2_code* one_character_pattern()
{
    static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        static constexpr char pattern[] = R"(([\p{Alphabetic}\p{N}\-])|.)";
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                             PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL | PCRE2_ANCHORED,
                                             &error, &offset, nullptr);
        if (compiled == nullptr)
            throw std::logic_error("file name character pattern does not compile");
        return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
    }();
    return code.get();
}

} // namespace

std::string sanitize_file_component(std::string_view utf8)
{
    const pcre2_code* code = one_character_pattern();
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(
        pcre2_match_data_create_from_pattern(code, nullptr));
    if (!match)
        throw std::bad_alloc();

    const auto* subject = reinterpret_cast<PCRE2_SPTR>(utf8.data());
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const int rc = pcre2_match(code, subject, utf8.size(), pos, 0, match.get(), nullptr);
        if (rc <= 0) { // an invalid UTF-8 byte: one character of its own
            out += '_';
            ++pos;
            continue;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        // At an invalid byte the engine moves on to the next valid character: every byte it
        // stepped over is one character of its own.
        const std::size_t start = ovector[0];
        if (start > pos) {
            out.append(start - pos, '_');
            pos = start;
        }
        const std::size_t end = ovector[1];
        if (rc >= 2 && ovector[2] != PCRE2_UNSET)
            out.append(utf8.substr(pos, end - pos));
        else
            out += '_';
        pos = end > pos ? end : pos + 1;
    }
    return out;
}

} // namespace kelvo
