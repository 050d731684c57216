#include "app/scope/scope_feature.hpp"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <string>

#include "app/text/qt_text.hpp"
#include "core/files/local_time.hpp"
#include "core/scope/scope_csv.hpp"
#include "core/scope/scope_setup.hpp"

namespace kelvo {
namespace {

std::string_view view_of(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

ScopeFeature::ScopeFeature(ControllerContext& context) : context_(context)
{
    context_.state.set_scope_series(&series_model_);
    context_.state.set_scope_time_labels(&time_labels_);
}

// Nobody is left to read a text here; a granted close has closed the file already.
ScopeFeature::~ScopeFeature() { (void)csv_.close(); }

void ScopeFeature::install_handlers()
{
    AppState::Handlers& h = context_.state.handlers();
    h.start_scope = [this] { on_scope_start(); };
    h.stop_scope = [this] { on_stop_scope(); };
    h.reset_scope_average = [this] { on_reset_scope_average(); };
    h.toggle_scope_csv = [this] { on_scope_csv_toggle(); };
    h.abort_monitor = [this] { on_abort_monitor(); };
}

void ScopeFeature::on_scope_start()
{
    AppState& s = context_.state;
    std::array<QByteArray, scope_row_count> patterns;
    std::array<ScopeRowInput, scope_row_count> rows;
    for (std::size_t i = 0; i < scope_row_count; ++i) {
        patterns[i] = s.scope_pattern(static_cast<int>(i)).toUtf8();
        rows[i] = ScopeRowInput{s.scope_enabled(static_cast<int>(i)), view_of(patterns[i])};
    }
    const QByteArray x = s.scope_x_text().toUtf8();
    const QByteArray window = s.scope_window_text().toUtf8();
    auto made = make_scope_setup(rows, view_of(x), view_of(window));
    if (auto* refusal = std::get_if<Failure>(&made)) {
        context_.status.show_failure(qs(refusal->text));
        return;
    }
    const ScopeSetup& setup = std::get<ScopeSetup>(made);

    run_.emplace(setup);
    ++run_number_;
    // A fresh channel per run: lines the worker queued for an earlier run are dropped with
    // the old receiver.
    auto [sender, receiver] = make_channel<SharedLines>();
    context_.send(command::SetTimedSink{std::move(sender)});
    lines_ = std::move(receiver);
    forget_batches();
    series_model_.clear();
    s.set_scope_running(true);
    context_.status.show(qs(scope_start_status(setup)));
    context_.save_settings();
}

std::optional<Failure> ScopeFeature::stop()
{
    run_.reset();
    // The worker notices the closed channel at its next send and forgets the sink.
    lines_.close();
    forget_batches();
    std::optional<Failure> csv_error = csv_.close();
    context_.state.set_scope_running(false);
    context_.state.set_scope_csv_logging(false);
    return csv_error;
}

void ScopeFeature::on_stop_scope()
{
    // The rows of the last refresh stay, so the plots remain visible until the next RUN.
    // Rows the CSV file could not take are not lost in silence.
    if (const std::optional<Failure> csv_error = stop())
        return show_csv_error(*csv_error);
    context_.status.show(QStringLiteral("Scope stopped"));
}

void ScopeFeature::on_abort_monitor()
{
    (void)stop(); // the program ends: nobody is left to read a text
    if (context_.hide_window)
        context_.hide_window();
}

void ScopeFeature::show_csv_error(const Failure& error)
{
    context_.state.set_scope_csv_logging(false);
    context_.status.show_failure(QStringLiteral("Scope log error: %1").arg(qs(error.text)));
}

void ScopeFeature::on_reset_scope_average()
{
    if (run_)
        run_->reset_average();
}

void ScopeFeature::on_window_closing()
{
    (void)stop(); // the program ends: nobody is left to read a text
}

void ScopeFeature::on_scope_csv_toggle()
{
    AppState& s = context_.state;
    if (csv_.is_open()) {
        if (const std::optional<Failure> error = csv_.close())
            return show_csv_error(*error);
        s.set_scope_csv_logging(false);
        context_.status.show(QStringLiteral("Scope logging stopped"));
        return;
    }
    if (!run_) {
        context_.status.show_failure(QStringLiteral("Start the scope before logging"));
        return;
    }
    // The header names what this run samples, even if the fields were edited since RUN.
    std::vector<std::string> patterns;
    for (const ScopeRun::Series& series : run_->series())
        patterns.push_back(series.pattern);
    std::string header = scope_csv_header(run_->x_pattern() ? *run_->x_pattern() : "Time", patterns);
    const std::size_t columns = patterns.size();
    const QString proposed = qs(scope_csv_file_name(local_time_now()));

    std::weak_ptr<int> alive = alive_;
    context_.desktop.save_file(
        {QStringLiteral("csv (*.csv)")}, proposed, {},
        [this, alive, run = run_number_, header = std::move(header), columns](std::optional<QString> path) {
            if (alive.expired() || !path)
                return;
            // The dialog may answer later: by then this run may have ended, or another
            // START LOGGING may have opened a file.
            if (!run_ || run_number_ != run || csv_.is_open())
                return;
            AppState& st = context_.state;
            if (auto error = csv_.open(QFile::encodeName(*path).toStdString(), header, columns))
                return show_csv_error(*error);
            st.set_scope_csv_logging(true);
            context_.status.show(QStringLiteral("Scope logging to %1").arg(*path));
        });
}

void ScopeFeature::before_view(std::uint64_t)
{
    if (!run_)
        return;
    const bool x_axis = run_->x_pattern().has_value();
    for (std::size_t budget = max_lines_per_tick; budget > 0;) {
        if (next_batch_ == batches_.size()) {
            // One look at the channel: a receive per line cost as much as the sampling.
            forget_batches();
            if (lines_.drain(batches_) == 0)
                break;
        }
        const ReadLines& batch = *batches_[next_batch_];
        for (; next_line_ < batch.size() && budget > 0; ++next_line_, --budget) {
            line_.assign(batch.prefix(next_line_)).append(batch.text(next_line_));
            const std::optional<ScopeSample> sample = run_->take_line(batch.time_ms(), line_);
            if (sample && csv_.is_open()) {
                if (const std::optional<Failure> error = csv_.record(*sample, x_axis))
                    show_csv_error(*error);
            }
        }
        if (next_line_ == batch.size()) {
            ++next_batch_;
            next_line_ = 0;
        }
    }
}

void ScopeFeature::forget_batches()
{
    batches_.clear();
    next_batch_ = 0;
    next_line_ = 0;
}

void ScopeFeature::after_tick(std::uint32_t tick)
{
    if (run_ && tick % refresh_every_ticks == 0)
        refresh_view();
}

void ScopeFeature::refresh_view()
{
    // Only the window knows how wide its plot screens are, and it says so from the moment it
    // is built, before any run; a feature alone, without a window, draws across one column.
    const int columns = std::max(context_.state.scope_plot_columns(), 1);
    ScopeRefresh view =
        run_->refresh(static_cast<double>(QDateTime::currentMSecsSinceEpoch()), static_cast<std::size_t>(columns));
    series_model_.set_series(std::move(view.series));
    QStringList labels;
    for (const std::string& label : view.time_labels)
        labels << qs(label);
    if (time_labels_.stringList() != labels)
        time_labels_.setStringList(labels);
}

} // namespace kelvo
