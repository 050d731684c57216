// The serial worker thread: see serial_worker.hpp.
