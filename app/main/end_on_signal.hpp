#pragma once
// SIGTERM, SIGINT and SIGHUP (a shut-down, Ctrl+C in the terminal the program was started
// from, a log-out) would end the process where it stands, losing the rows still buffered for
// files and the settings. While an EndOnSignal lives, the first of them only wakes the event
// loop, which then ends the program in order; a second one while it ends takes its default
// action at once, so that a user can still stop a program whose ending hangs.
//
// The handlers are installed at the very start, before Qt exists, so that a signal during the
// start-up is not lost either: its byte waits in the socket pair until the event loop runs.
//
// The handler may interrupt any code on any thread, so it calls only what is safe there. For
// the first signal it does nothing but write a byte into a socket pair; a socket notifier on
// the event loop's thread reads it and runs the ending there. For a second one it removes the
// temporary file of a save under way (abandon_unfinished_replacement), so that the file saved
// keeps its old content or has its whole new one with nothing left beside it, and then ends
// the process.

#include <QSocketNotifier>

#include <csignal>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>

#include "core/text/failure.hpp"

namespace kelvo {

class EndOnSignal {
public:
    // The signals that end the program.
    static constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

    // Installs the handlers; needs no Qt. From here on the first of the signals is kept until
    // `listen` acts on it. A signal that the process was started with ignored (as nohup
    // ignores SIGHUP) stays ignored. Only one may live at a time. The reason when the socket
    // pair or a handler cannot be set up; the signals then keep their actions.
    [[nodiscard]] static OrFailure<std::unique_ptr<EndOnSignal>> install();

    // `end` runs once, on the event loop of the calling thread, after the first of the
    // signals, also one that came before this call: then as soon as the loop runs. Called
    // once, once the application object exists.
    void listen(std::function<void()> end);

    // Gives the signals back the actions they had before: from then on they end the program at
    // once.
    ~EndOnSignal();

    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

private:
    explicit EndOnSignal(int read_end);
    void on_woken();

    int read_end_;
    std::function<void()> end_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // The actions the signals had before, given back at the end.
    struct sigaction previous_[std::size(ending_signals)] = {};
};

} // namespace kelvo
