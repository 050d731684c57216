#pragma once
// Where the controller and its features find the world: the settings file, the log folder,
// the program's own folder, the serial ports and the serial worker. Tests point these at
// temporary places and fakes.

#include <filesystem>
#include <functional>
#include <vector>

#include "app/worker/serial_worker.hpp"
#include "core/files/exe_paths.hpp"
#include "core/serial/port_list.hpp"

namespace kelvo {

struct ControllerEnvironment {
    std::filesystem::path settings_file = settings_path();
    std::filesystem::path log_dir = default_log_dir();
    std::filesystem::path exe_dir = kelvo::exe_dir();
    std::function<std::vector<PortEntry>()> list_ports = kelvo::list_ports;
    SpawnSerialWorker spawn_worker = spawn_serial_worker;
};

} // namespace kelvo
