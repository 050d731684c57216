#pragma once
// A write into a pipe whose reader went away must fail like any other write (EPIPE, and the
// caller's own error text) instead of ending the whole program by SIGPIPE, window, unsaved
// settings and all.

namespace kelvo {

// Ignores SIGPIPE process-wide; called once at start-up, before any thread writes. Programs
// started later get the default action back from the process launcher.
void ignore_broken_pipe_signal();

} // namespace kelvo
