#pragma once
// A disk that fills up after a given number of bytes, for tests: while it lives, this
// process cannot make any file larger than the limit. A write across the limit writes what
// fits and the next one fails with EFBIG, just as a write that runs into a full disk.

#include <csignal>
#include <sys/resource.h>

namespace kelvo {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_limit_);
        // The signal would end the process; the write's error is what the code must see.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_limit_.rlim_max};
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force (a hard limit below it refuses it).
    bool ok() const { return ok_; }

private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = SIG_DFL;
    bool ok_ = false;
};

} // namespace kelvo
