/*
 * Installs SIG_IGN for SIGPIPE through sigaction; the previous action is discarded, not returned.
 */
#include "core/files/broken_pipe.hpp"

#include <csignal>

namespace kelvo {

void ignore_broken_pipe_signal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

} // namespace kelvo
