/*
 * Runs a fuse program and map reads as a state machine fed by poll ticks. step gives each line
 * first to take_program_line, which matches an "OK" or "ERROR" reply to the awaited chunk only
 * after the worker has echoed that chunk's tracked id, and then to the read-back, which fills the
 * map from parsed rows. advance_program then paces the sends and times out replies, and
 * program_step turns each Action into output calls. program_ and read_back_ never run together:
 * both start methods refuse while either exists, and AllWritten clears program_ before it sets
 * read_back_.
 */
#include "core/efuse/efuse_job.hpp"

#include "core/dispatch/send_echo.hpp"
#include "core/efuse/efuse_layout.hpp"
#include "core/efuse/efuse_row.hpp"
#include "core/register/hex_text.hpp"
#include "core/text/white_space.hpp"
#include "core/timing/deadline.hpp"

namespace kelvo {
namespace {

// The board's answer without the channel prefix: "[Core0] OK" reads "OK".
std::string_view reply_text(std::string_view line)
{
    std::string_view reply = trim_white_space(line);
    if (reply.starts_with('[')) {
        // A "[" without a closing "]" leaves the trimmed line whole, so such a line is neither
        // "OK" nor "ERROR".
        const std::size_t close = reply.find(']');
        if (close != std::string_view::npos)
            reply = trim_white_space(reply.substr(close + 1));
    }
    return reply;
}

} // namespace

EfuseJob::EfuseJob(EfuseJobOutput& output) : out_(output) {}

void EfuseJob::layout_for_chip(ChipId chip)
{
    // Called first so that a running program or read-back is reported and stopped before chip_ and
    // the map change.
    program_result("chip changed");
    chip_ = chip;
    const std::size_t size = efuse_map_size(chip);
    // Every cell starts unknown, which efuse_cell_text shows as empty. A chip with size 0 leaves
    // map_ empty, so both start methods refuse.
    map_.assign(size, std::nullopt);
    last_map_read_.reset();
    out_.show_layout(size, efuse_row_labels(size));
    show_map();
}

void EfuseJob::program_result(std::string_view reason)
{
    if (program_) {
        std::string text = "eFuse Program stopped (" + std::string(reason) + "): " + efuse_program_summary(*program_);
        // Only the Awaiting state names a chunk that may have been written without an answer.
        if (const auto* awaiting = std::get_if<efuse_state::Awaiting>(&program_->state))
            text += "; 0x" + hex_lower(program_->chunks[awaiting->index].offset, 3) + " was sent but not acknowledged";
        program_.reset();
        out_.show_efuse_failure(text);
    } else if (read_back_ && read_back_->program) {
        out_.show_efuse_failure("eFuse Program: " + std::to_string(read_back_->program->command_count()) +
                                " command(s) written; read-back stopped (" + std::string(reason) + ")");
    }
    read_back_.reset();
    out_.set_busy(false);
    out_.set_programming(false);
}

void EfuseJob::step(const std::vector<std::string>& batch, std::uint64_t now_ms)
{
    for (const std::string& line : batch) {
        // Called for every line, even when the Action is monostate, so the progress bar follows
        // the line that advanced next_chunk.
        program_step(take_program_line(line), now_ms);
        if (read_back_) {
            take_read_back_line(line, now_ms);
            // received counts distinct offsets and expected is the map size, so the read finishes
            // only once every byte has been seen. Because read_back_ is then reset, later lines of
            // the batch are ignored.
            if (read_back_->received >= read_back_->expected)
                finish_read_back();
        }
    }
    program_step(advance_program(now_ms), now_ms);
    // Checked after the batch, so rows that complete the map in the same tick win over an expired
    // deadline.
    if (read_back_ && now_ms >= read_back_->deadline_ms) {
        const bool plain = !read_back_->program;
        const std::size_t commands = plain ? 0 : read_back_->program->command_count();
        read_back_.reset();
        last_map_read_.reset();
        out_.set_busy(false);
        out_.set_programming(false);
        // A plain read that times out leaves map_ as it was but still forgets the last map read.
        if (plain)
            out_.show_failure("eFuse read timed out (incomplete map; grid unchanged)");
        else
            out_.show_efuse_failure("eFuse Program: " + std::to_string(commands) +
                                    " command(s) written, but the read-back timed out; Read to check");
    }
}

EfuseJob::Action EfuseJob::take_program_line(const std::string& line)
{
    if (!program_)
        return {};
    auto* awaiting = std::get_if<efuse_state::Awaiting>(&program_->state);
    if (!awaiting)
        return {};
    // Echo lines are never replies. An echo with another id, such as a script runner's, is
    // ignored.
    if (is_send_echo(line)) {
        if (send_echo_id(line) == awaiting->echo_id)
            awaiting->echo_seen = true;
        return {};
    }
    // Lines before the echo were printed before the command went out: not its reply.
    if (!awaiting->echo_seen)
        return {};
    const std::string_view reply = reply_text(line);
    const std::size_t offset = program_->chunks[awaiting->index].offset;
    if (reply == "OK") {
        ++program_->acknowledged;
        program_->last_acknowledged_offset = offset;
        program_->next_chunk = awaiting->index + 1;
        // The pause is counted from sent_ms, the time the line was handed out, not from the
        // arrival of the "OK".
        program_->state = efuse_state::Waiting{deadline_after(awaiting->sent_ms, pacing_ms)};
        return {};
    }
    if (reply.starts_with("ERROR")) {
        program_->state = efuse_state::Finished{};
        return Stop{"0x" + hex_lower(offset, 3) + ": the board replied \"" + std::string(reply) + "\""};
    }
    return {};
}

EfuseJob::Action EfuseJob::advance_program(std::uint64_t now_ms)
{
    if (!program_)
        return {};
    if (const auto* awaiting = std::get_if<efuse_state::Awaiting>(&program_->state)) {
        if (now_ms < deadline_after(awaiting->sent_ms, reply_timeout_ms))
            return {};
        const std::size_t offset = program_->chunks[awaiting->index].offset;
        program_->state = efuse_state::Finished{};
        // reply_timeout_ms is 3000, so the text reads "no reply within 3 s".
        return Stop{"0x" + hex_lower(offset, 3) + ": no reply within " + std::to_string(reply_timeout_ms / 1000) +
                    " s"};
    }
    if (const auto* waiting = std::get_if<efuse_state::Waiting>(&program_->state)) {
        if (now_ms < waiting->until_ms)
            return {};
        std::size_t i = program_->next_chunk;
        // Chunks without a line are skipped, and next_chunk is stored past them so the progress
        // bar counts them as done.
        while (i < program_->chunks.size() && !program_->chunks[i].line)
            ++i;
        program_->next_chunk = i;
        if (i == program_->chunks.size()) {
            program_->state = efuse_state::Finished{};
            return AllWritten{};
        }
        // Ids rise by one for each line sent, starting at first_echo_id, so an id is never reused
        // within the job.
        const std::uint64_t id = next_echo_id_++;
        // sent_ms is the time this Send is issued, which is also where the reply timeout and the
        // pacing start.
        program_->state = efuse_state::Awaiting{i, id, false, now_ms};
        return Send{*program_->chunks[i].line, id};
    }
    return {};
}

void EfuseJob::program_step(Action action, std::uint64_t now_ms)
{
    if (auto* send = std::get_if<Send>(&action)) {
        out_.send_tracked(send->line, send->id);
    } else if (std::holds_alternative<AllWritten>(action)) {
        // Moved out before the reset, because the read-back carries the program for the comparison
        // in finish_read_back.
        EfuseProgram program = std::move(*program_);
        program_.reset();
        out_.set_progress(1.0F);
        out_.show_status("eFuse Program: " + std::to_string(program.acknowledged) +
                         " command(s) written; reading back...");
        read_back_ = ReadBack{Map(map_.size()), map_.size(), 0, deadline_after(now_ms, read_back_timeout_ms),
                              std::move(program)};
        out_.set_busy(true);
        // The read command goes out untracked. Rows count from the first one parsed, whatever was
        // printed before them.
        out_.send_line(std::string(read_map_command));
    } else if (auto* stop = std::get_if<Stop>(&action)) {
        // Taken before the reset, because it reads program_. The text is, for example, "stopped at
        // 0x1F0: no reply within 3 s; 5 chunk(s) written, last at 0x1E0".
        const std::string summary = efuse_program_summary(*program_);
        program_.reset();
        out_.set_busy(false);
        out_.set_programming(false);
        out_.show_efuse_failure("eFuse Program stopped at " + stop->text + "; " + summary);
    }
    if (program_) {
        const std::size_t n = program_->chunks.size();
        // For example, next_chunk 3 of 12 chunks gives 0.25. A program with no chunks shows 1.0.
        out_.set_progress(n == 0 ? 1.0F : static_cast<float>(program_->next_chunk) / static_cast<float>(n));
    }
}

void EfuseJob::take_read_back_line(const std::string& line, std::uint64_t now_ms)
{
    const auto row = parse_efuse_row(line);
    if (!row)
        return;
    ReadBack& rb = *read_back_;
    for (std::size_t i = 0; i < row->bytes.size(); ++i) {
        // Bytes past the map end are dropped. The offset test comes first so that size - offset
        // cannot wrap. For example, with a 512-byte map, a 16-byte row at 0x1F8 stores only 8
        // bytes.
        if (row->offset >= rb.bytes.size() || i >= rb.bytes.size() - row->offset)
            break;
        auto& cell = rb.bytes[row->offset + i];
        // A repeated offset overwrites the value but is not counted again.
        const bool first = !cell.has_value();
        cell = row->bytes[i];
        if (first) {
            ++rb.received;
            // Rows keep coming while the board prints the map: each further 16 bytes renew
            // the deadline.
            if (rb.received % 16 == 0)
                rb.deadline_ms = deadline_after(now_ms, read_back_timeout_ms);
        }
    }
}

void EfuseJob::finish_read_back()
{
    ReadBack rb = std::move(*read_back_);
    read_back_.reset();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rb.bytes.size());
    for (const auto& b : rb.bytes)
        bytes.push_back(b.value_or(0));
    map_.assign(bytes.begin(), bytes.end());
    show_map();
    out_.set_busy(false);
    out_.set_programming(false);
    // Set after every completed read, whether it was a plain read or a program's read-back.
    last_map_read_ = bytes;
    if (!rb.program) {
        out_.show_status("eFuse map read (" + std::to_string(map_.size()) + " bytes)");
        return;
    }
    const EfuseProgram& program = *rb.program;
    std::size_t differing = 0;
    std::optional<std::size_t> first_offset;
    for (const EfuseChunk& chunk : program.chunks) {
        // Chunks without a line report no difference, so only the ranges actually written are
        // judged.
        if (efuse_range_differs(bytes, chunk, program.wanted, program.chunk_size)) {
            ++differing;
            if (!first_offset)
                first_offset = chunk.offset;
        }
    }
    const std::string commands = std::to_string(program.command_count());
    if (differing == 0)
        out_.show_efuse_status("eFuse Program done: " + commands + " command(s) written and read back OK");
    else
        out_.show_efuse_failure("eFuse Program: " + commands + " command(s) sent, but the read-back differs in " +
                                std::to_string(differing) + " chunk(s), first at 0x" + hex_lower(*first_offset, 3));
}

bool EfuseJob::start_program(EfuseProgram program, std::uint64_t now_ms)
{
    if (program_ || read_back_ || map_.empty())
        return false;
    // These fields are reset so that a program built or reused with stale progress starts clean.
    // Nothing is sent here. Waiting{now_ms} lets the first line go out at the next step's
    // advance_program.
    program.next_chunk = 0;
    program.state = efuse_state::Waiting{now_ms};
    program.acknowledged = 0;
    program.last_acknowledged_offset.reset();
    program_ = std::move(program);
    out_.set_busy(true);
    out_.set_programming(true);
    out_.set_progress(0.0F);
    return true;
}

bool EfuseJob::start_map_read(std::uint64_t now_ms)
{
    if (program_ || read_back_ || map_.empty())
        return false;
    // program left empty marks this as a plain read. set_programming is not touched.
    read_back_ = ReadBack{Map(map_.size()), map_.size(), 0, deadline_after(now_ms, read_back_timeout_ms), std::nullopt};
    out_.set_busy(true);
    out_.send_line(std::string(read_map_command));
    return true;
}

void EfuseJob::show_map()
{
    std::vector<std::string> cells;
    cells.reserve(map_.size());
    for (const auto& byte : map_)
        cells.push_back(efuse_cell_text(byte));
    out_.show_map(cells);
}

} // namespace kelvo
