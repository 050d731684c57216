#pragma once
// Where the eFuse job's results go: the worker's command channel and the window's state.
// The job itself stays free of both, so it runs in tests without either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class EfuseJobOutput {
public:
    virtual ~EfuseJobOutput() = default;

    // A program line, echoed by the worker with `id` once it is written.
    virtual void send_tracked(const std::string& line, std::uint64_t id) = 0;
    virtual void send_line(const std::string& line) = 0;
    // The status line alone. A failure is kept there beside what else goes wrong in the same
    // moment, where a later text would replace an ordinary one.
    virtual void show_status(const std::string& text) = 0;
    virtual void show_failure(const std::string& text) = 0;
    // The status line and the eFuse page's own status text.
    virtual void show_efuse_status(const std::string& text) = 0;
    virtual void show_efuse_failure(const std::string& text) = 0;
    // A new chip layout: the map size (0: the chip has no map) and one label per grid row.
    virtual void show_layout(std::size_t map_size, const std::vector<std::string>& row_labels) = 0;
    // One text per map byte; the grid is redrawn.
    virtual void show_map(const std::vector<std::string>& cells) = 0;
    virtual void set_busy(bool busy) = 0;
    virtual void set_programming(bool programming) = 0;
    virtual void set_progress(float progress) = 0;
};

} // namespace kelvo
