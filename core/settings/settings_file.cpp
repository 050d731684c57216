#include "core/settings/settings_file.hpp"

#include <array>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "core/files/regular_file.hpp"
#include "core/files/replace_file.hpp"

namespace kelvo {
namespace {

using Json = nlohmann::ordered_json;

// ---- reading values of the record's types -------------------------------------------------

bool read_value(const Json& value, std::string& out)
{
    if (!value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

bool read_value(const Json& value, bool& out)
{
    if (!value.is_boolean())
        return false;
    out = value.get<bool>();
    return true;
}

// Integers only: the parser keeps anything with a fraction or an exponent as a float, so a
// float here always means the file did not hold a plain integer.
template <typename Int>
bool read_integer(const Json& value, Int& out)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(n);
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            n > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(n);
        return true;
    }
    return false;
}

bool read_value(const Json& value, std::int32_t& out) { return read_integer(value, out); }
bool read_value(const Json& value, std::uint32_t& out) { return read_integer(value, out); }

template <typename T>
bool read_value(const Json& value, std::vector<T>& out)
{
    if (!value.is_array())
        return false;
    std::vector<T> items;
    items.reserve(value.size());
    for (const Json& element : value) {
        T item{};
        if (!read_value(element, item))
            return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

// ---- the sixteen keys ----------------------------------------------------------------------

struct Field {
    std::string_view key;
    bool (*read)(const Json& value, Settings& settings);
    void (*write)(const Settings& settings, Json& slot);
};

template <auto Member>
bool read_member(const Json& value, Settings& settings)
{
    return read_value(value, settings.*Member);
}

template <auto Member>
void write_member(const Settings& settings, Json& slot)
{
    slot = settings.*Member;
}

template <auto Member>
constexpr Field field(std::string_view key)
{
    return Field{key, &read_member<Member>, &write_member<Member>};
}

// The order of the file and of a top-level array.
constexpr std::array<Field, 16> fields{
    field<&Settings::chip>("chip"),
    field<&Settings::port>("port"),
    field<&Settings::baud>("baud"),
    field<&Settings::data_bits_idx>("data_bits_idx"),
    field<&Settings::parity_idx>("parity_idx"),
    field<&Settings::stop_bits_idx>("stop_bits_idx"),
    field<&Settings::encoding_idx>("encoding_idx"),
    field<&Settings::timestamp>("timestamp"),
    field<&Settings::scope_patterns>("scope_patterns"),
    field<&Settings::scope_enabled>("scope_enabled"),
    field<&Settings::scope_window>("scope_window"),
    field<&Settings::scope_x_pattern>("scope_x_pattern"),
    field<&Settings::row_limit>("row_limit"),
    field<&Settings::log_size_kb>("log_size_kb"),
    field<&Settings::auto_interval_ms>("auto_interval_ms"),
    field<&Settings::day_mode>("day_mode"),
};

const Field* find_field(std::string_view key)
{
    for (const Field& f : fields)
        if (f.key == key)
            return &f;
    return nullptr;
}

// ---- the JSON text -------------------------------------------------------------------------

// Parses one JSON value, refusing a key that occurs twice in one object at any depth (the
// DOM would silently keep one of them) and known values nested deeper than
// max_settings_depth. The value of a key outside the sixteen is checked as JSON but never
// built, however deep it nests. None on any error.
std::optional<Json> parse_strict(std::string_view text)
{
    // The parser skips a byte order mark; the file must start with the value or white space.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    // The parser takes a NUL byte for the end of the input, so text after one would pass
    // unseen; no valid file holds one, raw in a string or between values.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;

    // The keys seen so far of the object last opened at each depth (none for an array). The
    // parser tells the end only of a container it keeps, so each level is simply replaced by
    // the next container that opens at that depth: that is always the one still open there.
    std::vector<std::optional<std::set<std::string>>> open;
    bool repeated_key = false;
    // Whether the member of the top-level object now being read has an unknown key.
    bool in_unknown_member = false;
    // The parser itself walks any depth without recursing, but the DOM it builds is copied
    // and compared recursively: a known value too deep is dropped unbuilt, which refuses the
    // file, and an unknown member's value is never built at all.
    bool too_deep = false;
    const Json::parser_callback_t watch_keys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start: {
            const auto level = static_cast<std::size_t>(depth);
            open.resize(level + 1);
            if (event == Json::parse_event_t::object_start)
                open[level].emplace();
            else
                open[level].reset();
            if (depth > 0 && in_unknown_member)
                return false; // skipped unbuilt, whatever it holds
            if (depth >= max_settings_depth) {
                too_deep = true;
                return false;
            }
            break;
        }
        case Json::parse_event_t::key: {
            const auto level = static_cast<std::size_t>(depth);
            if (level == 0 || level > open.size() || !parsed.is_string())
                break;
            const std::string& key = parsed.get_ref<const std::string&>();
            if (open[level - 1] && !open[level - 1]->insert(key).second)
                repeated_key = true;
            if (depth == 1 && open[0]) { // a member of the top-level object
                in_unknown_member = find_field(key) == nullptr;
                if (in_unknown_member)
                    return false;
            }
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
        case Json::parse_event_t::value: break;
        }
        return true;
    };

    Json value = Json::parse(text.begin(), text.end(), watch_keys, /*allow_exceptions=*/false,
                             /*ignore_comments=*/false);
    if (value.is_discarded() || repeated_key || too_deep)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Settings> parse_settings(std::string_view text)
{
    const std::optional<Json> root = parse_strict(text);
    if (!root)
        return std::nullopt;

    Settings settings;
    if (root->is_object()) {
        for (const auto& [key, value] : root->items()) {
            const Field* f = find_field(key);
            if (f != nullptr && !f->read(value, settings))
                return std::nullopt;
        }
        return settings;
    }
    if (root->is_array()) {
        if (root->size() > fields.size())
            return std::nullopt;
        for (std::size_t i = 0; i < root->size(); ++i)
            if (!fields[i].read((*root)[i], settings))
                return std::nullopt;
        return settings;
    }
    return std::nullopt;
}

Settings load_settings(const std::filesystem::path& path)
{
    // Neither a huge file nor a FIFO or device in its place may hold up start-up.
    std::string text;
    if (read_regular_file(path, max_settings_file_bytes, text))
        return default_settings();
    return parse_settings(text).value_or(default_settings());
}

std::string format_settings(const Settings& settings)
{
    Json object = Json::object();
    for (const Field& f : fields)
        f.write(settings, object[std::string(f.key)]);
    // A text that is not valid UTF-8 would make the whole file unreadable next time; its bad
    // bytes are written as U+FFFD instead.
    return object.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

std::optional<Failure> save_settings(const std::filesystem::path& path, const Settings& settings)
{
    const std::optional<ReplaceFailure> failed = replace_file(path, format_settings(settings));
    if (!failed)
        return std::nullopt;
    const char* what = failed->step == ReplaceFailure::Step::CreateTemporary ? "create a temporary file for" : "write";
    return failure(std::string("can't ") + what + " " + path.string() + ": " + failed->error.message());
}

} // namespace kelvo
