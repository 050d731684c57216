#include "app/main/end_on_signal.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include "core/files/replace_file.hpp"

namespace kelvo {
namespace {

// What the handler may touch: lock-free atomics only.
std::atomic<int> wake_fd{-1};
std::atomic<bool> ending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void on_end_signal(int number)
{
    const int saved_errno = errno;
    if (ending.exchange(true)) {
        // Ending already: the signal's default action, as soon as this handler returns. A
        // file being replaced (the settings the ending saves) keeps its old content or has
        // its new one, and its temporary file goes.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(number, &fallback, nullptr);
        abandon_unfinished_replacement();
        ::raise(number);
    } else if (const int fd = wake_fd.load(); fd >= 0) {
        const char byte = 0;
        (void)::send(fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    errno = saved_errno;
}

std::string errno_text(int error) { return std::generic_category().message(error); }

} // namespace

OrFailure<std::unique_ptr<EndOnSignal>> EndOnSignal::install()
{
    if (wake_fd.load() >= 0)
        return Failure{"the signal handlers are installed already"};
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return Failure{"signal wake-up: " + errno_text(errno)};
    std::unique_ptr<EndOnSignal> on(new EndOnSignal(pair[0]));
    ending.store(false);
    wake_fd.store(pair[1]);

    struct sigaction action {};
    action.sa_handler = on_end_signal;
    // One handler at a time: a second signal finds the first one's mark.
    sigemptyset(&action.sa_mask);
    for (const int number : ending_signals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        if (on->previous_[i].sa_handler != SIG_IGN && ::sigaction(ending_signals[i], &action, nullptr) != 0)
            return Failure{"signal handler: " + errno_text(errno)}; // `on` gives back what was set
    return on;
}

EndOnSignal::EndOnSignal(int read_end) : read_end_(read_end)
{
    // Read before any is replaced, so that the end gives back exactly these.
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], nullptr, &previous_[i]);
}

void EndOnSignal::listen(std::function<void()> end)
{
    end_ = std::move(end);
    // A byte written before now is still unread, so the notifier fires on the loop's first
    // round.
    notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { on_woken(); });
}

EndOnSignal::~EndOnSignal()
{
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &previous_[i], nullptr);
    notifier_.reset();
    ::close(read_end_);
    ::close(wake_fd.exchange(-1));
}

void EndOnSignal::on_woken()
{
    char bytes[16];
    while (::read(read_end_, bytes, sizeof bytes) > 0) {
    }
    notifier_->setEnabled(false);
    if (end_)
        std::exchange(end_, {})();
}

} // namespace kelvo
