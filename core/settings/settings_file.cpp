#include "core/settings/settings_file.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <limits>
#include <set>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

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
// DOM would silently keep one of them) and containers nested deeper than max_settings_depth.
// None on any error.
std::optional<Json> parse_strict(std::string_view text)
{
    // The parser skips a byte order mark; the file must start with the value or white space.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;

    // One entry per open container: the keys seen so far for an object, none for an array.
    std::vector<std::optional<std::set<std::string>>> open;
    bool repeated_key = false;
    // The parser itself walks any depth without recursing, but the DOM it builds is copied
    // and compared recursively: a container too deep is dropped unbuilt, which refuses the
    // file.
    bool too_deep = false;
    const Json::parser_callback_t watch_keys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            if (depth >= max_settings_depth) {
                too_deep = true;
                return false;
            }
            if (event == Json::parse_event_t::object_start)
                open.emplace_back(std::in_place);
            else
                open.emplace_back(std::nullopt);
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!open.empty())
                open.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!open.empty() && open.back() && parsed.is_string() &&
                !open.back()->insert(parsed.get_ref<const std::string&>()).second)
                repeated_key = true;
            break;
        case Json::parse_event_t::value:
            break;
        }
        return true;
    };

    Json value = Json::parse(text.begin(), text.end(), watch_keys, /*allow_exceptions=*/false,
                             /*ignore_comments=*/false);
    if (value.is_discarded() || repeated_key || too_deep)
        return std::nullopt;
    return value;
}

// ---- files ---------------------------------------------------------------------------------

// The whole text of a regular file of at most `limit` bytes; none for anything else, so
// that neither a huge file nor one that keeps growing can hold up start-up.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t limit)
{
    // Non-blocking so that a FIFO in the file's place cannot hang start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit) {
        text.emplace();
        std::array<char, 8192> buf{};
        for (;;) {
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n > 0) {
                text->append(buf.data(), static_cast<std::size_t>(n));
                if (text->size() > limit) {
                    text.reset();
                    break;
                }
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                text.reset();
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

// The file that `path` names once every symbolic link in its last component is followed,
// so that a save replaces the file a link leads to instead of the link. A link that leads
// nowhere names the file it would create. ELOOP after as many links as the kernel follows.
std::variant<std::filesystem::path, int> follow_links(std::filesystem::path path)
{
    constexpr int max_links = 40;
    for (int followed = 0;; ++followed) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
            return path;
        if (followed == max_links)
            return ELOOP;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            return ec.value();
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

std::string errno_text(int err) { return std::generic_category().message(err); }

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
    const std::optional<std::string> text = read_regular_file(path, max_settings_file_bytes);
    if (!text)
        return default_settings();
    return parse_settings(*text).value_or(default_settings());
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

std::optional<std::string> save_settings(const std::filesystem::path& path, const Settings& settings)
{
    const std::string text = format_settings(settings);
    const auto failure = [&](std::string_view what, int err) {
        return std::string("can't ") + std::string(what) + " " + path.string() + ": " + errno_text(err);
    };
    const auto followed = follow_links(path);
    if (const int* err = std::get_if<int>(&followed))
        return failure("write", *err);
    const std::filesystem::path& file = std::get<std::filesystem::path>(followed);
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");

    // A name of our own in the same directory (rename only replaces within one file
    // system); O_EXCL keeps two writers from sharing a temporary file.
    static std::atomic<unsigned> sequence{0};
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(sequence.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure("create a temporary file for", errno);
    }
    if (fd < 0)
        return failure("create a temporary file for", EEXIST);

    // The replacement keeps the permissions the user gave the old file.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);

    int err = 0;
    if (!write_all(fd, text))
        err = errno;
    else if (::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return failure("write", err);
    }

    // Make the rename itself durable; the new content is complete either way.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        (void)::fsync(dir_fd);
        ::close(dir_fd);
    }
    return std::nullopt;
}

} // namespace kelvo
