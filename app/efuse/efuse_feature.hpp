#pragma once
// The eFuse job on the controller side: the chip's map layout in AppState, the job's step in
// every poll tick, and the end of whatever runs when the port closes, is lost or reopens.
// The page's own callbacks get no handler while the eFuse page is switched off.

#include <QStringListModel>

#include <cstdint>
#include <string>
#include <vector>

#include "app/feature/controller_feature.hpp"
#include "core/efuse/efuse_job.hpp"
#include "core/efuse/efuse_job_output.hpp"

namespace kelvo {

class EfuseFeature : public ControllerFeature, private EfuseJobOutput {
public:
    // Switches the eFuse page off (nothing switches it on again), then installs the grid's
    // models and the layout of the start chip.
    explicit EfuseFeature(ControllerContext& context);

    void on_chip_changed(ChipId chip) override;
    bool wants_lines() const override { return job_.programming() || job_.reading_back(); }
    void on_batch(const std::vector<std::string>& batch, std::uint64_t now_ms) override;
    void on_event(const SerialEvent& event) override;

    EfuseJob& job() { return job_; }

private:
    void send_tracked(const std::string& line, std::uint64_t id) override;
    void send_line(const std::string& line) override;
    void show_status(const std::string& text) override;
    void show_failure(const std::string& text) override;
    void show_efuse_status(const std::string& text) override;
    void show_efuse_failure(const std::string& text) override;
    void show_layout(std::size_t map_size, const std::vector<std::string>& row_labels) override;
    void show_map(const std::vector<std::string>& cells) override;
    void set_busy(bool busy) override;
    void set_programming(bool programming) override;
    void set_progress(float progress) override;

    ControllerContext& context_;
    QStringListModel row_labels_;
    QStringListModel cells_;
    EfuseJob job_{*this};
};

} // namespace kelvo
